// The program's one application object; the framework's entry runs it.
#include "CConverterApp.h"

CConverterApp theApp;
