// The application object: runs the main dialog and ends the program when it closes.
#pragma once
#include "CWinApp.h"

class CConverterApp : public CWinApp {
public:
    CConverterApp();
    ~CConverterApp() override;

    // Runs the main dialog modally; FALSE, so that no message loop runs after it.
    BOOL InitInstance() override;

protected:
    DECLARE_MESSAGE_MAP()
};
