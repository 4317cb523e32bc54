// The test program's application object, as the program has its own: message boxes take its title
// (this executable's base name) and its main window as owner.
#include "CConverterApp.h"

CConverterApp theTestApp;
