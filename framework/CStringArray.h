// A growable array of CString.
#pragma once
#include "ArrayOf.h"
#include "CString.h"

class CStringArray : public ArrayOf<CString> {};
