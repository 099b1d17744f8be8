#include "shell/main_window.h"

TfrmPrincNew::TfrmPrincNew(QWidget *aParent) : QMainWindow(aParent) {}
