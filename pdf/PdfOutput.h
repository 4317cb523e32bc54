// The one output stream of the process that the document layer writes to, and whether a write failed.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdio>

// Makes stream the output and forgets any earlier failure.
void pdf_output_attach(FILE* stream);
// Forgets the stream without closing it and returns it (null when none was attached).
FILE* pdf_output_detach();

// False when not every byte was written. Once a write has failed, later writes are not tried:
// the file is broken and more bytes would not mend it.
bool pdf_output_write(const void* bytes, size_t count);
// Pushes buffered bytes to the file; false on failure, which counts as a failed write.
bool pdf_output_flush();
// While stop is given, large writes go in pieces and end early once it is set: the write then
// fails and pdf_output_cut says why. Null: every write goes whole.
void pdf_output_watch(const std::atomic<bool>* stop);
bool pdf_output_cut();
// Throws away what was written from offset on, and forgets a cut, so that the file ends where it
// ended before the cut write began. False when the file could not be cut back.
bool pdf_output_rewind(unsigned long long offset);

// Records that bytes meant for the output could not be produced.
void pdf_output_mark_failed();
bool pdf_output_failed();
