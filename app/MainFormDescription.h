#pragma once

#include "MainForm.h"

// The main window's settings and components, in creation order.
extern const TFormDescription<TMainForm> kMainFormDescription;
