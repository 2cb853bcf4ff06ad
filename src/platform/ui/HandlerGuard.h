#pragma once

#include <functional>

// Every event handler runs inside this guard: a silent abort (EAbort) is
// swallowed, any other exception is shown in the platform's standard error box
// (Dialogs().ShowException, captioned with the application title). Nothing may
// cross Qt's event loop.
void Guarded(const std::function<void()> &handler);
