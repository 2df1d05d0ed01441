// The calls that draw, as the model recorded them in a scenario's child, carried to the
// parent as bytes: every list as its length and its entries, each entry field by field,
// so that the parent reads the same values, the floats to the bit.
#pragma once

#include "linuxlayer/control/d3d8_control.h"

#include <string>

std::string DrawingBytes(const layer::DrawingCalls& calls);
// False, for bytes that end before the calls do or go on after them.
bool ReadDrawingBytes(const std::string& bytes, layer::DrawingCalls& calls);
