// A growable array of DWORD.
#pragma once
#include "ArrayOf.h"

class CDWordArray : public ArrayOf<DWORD> {};
