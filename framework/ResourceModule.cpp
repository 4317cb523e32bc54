// The module whose resources the program uses.
#include "ResourceModule.h"

namespace {

HINSTANCE s_hResourceModule = nullptr;

}  // namespace

HINSTANCE AfxGetResourceHandle()
{
    return s_hResourceModule ? s_hResourceModule : ::GetModuleHandleA(nullptr);
}

void AfxSetResourceHandle(HINSTANCE hModule)
{
    s_hResourceModule = hModule;
}
