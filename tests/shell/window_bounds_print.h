#pragma once

#include "shell/WindowBounds.h"

#include <ostream>

// Lets a failed comparison show the four values.
inline void PrintTo(const WindowBounds &b, std::ostream *os)
{
    *os << "{" << b.Left << ", " << b.Top << ", " << b.Width << ", " << b.Height << "}";
}
