// Opens a PDF with pdf.js and prints each page's size in points, "WxH" a line, after pdf.js has
// read the page's drawing and image: pdfjs_pages.mjs PDF
import { readFileSync } from 'node:fs';
import { getDocument, OPS } from 'pdfjs-dist/legacy/build/pdf.mjs';

const data = new Uint8Array(readFileSync(process.argv[2]));
const pdf = await getDocument({ data, verbosity: 0 }).promise;
for (let number = 1; number <= pdf.numPages; ++number) {
  const page = await pdf.getPage(number);
  const viewport = page.getViewport({ scale: 1 });
  const operators = await page.getOperatorList();
  const images = operators.fnArray.filter((op) => op === OPS.paintImageXObject).length;
  console.log(`${viewport.width.toFixed(2)}x${viewport.height.toFixed(2)} images=${images}`);
}
