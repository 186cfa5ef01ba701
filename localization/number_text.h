// Numbers as the user reads them: with a decimal comma while German is in force, a decimal point
// in English. Files for machines (CSV, capture and trace files) keep the point and do not use
// these.
#pragma once

#include <string>

// value with `decimals` digits after the separator, no grouping: "12,5" / "12.5".
std::string NumberText(double value, int decimals);
// value with up to `digits` significant digits ('g' form): "0,0125" / "0.0125".
std::string ShortNumberText(double value, int digits);
// A text made with a decimal point ("1234.567") in the language's form ("1234,567").
std::string LocalDecimals(std::string text);
