#pragma once
// printf-style formatting as the suite's C library writes numbers: exponents
// of %e, %E, %g and %G have at least three digits (12.5 in "%1.5e" is
// "1.25000e+001", 1e-5 in "%g" is "1e-005"), with field widths counted on
// that longer text. Every other conversion is the standard one.
#include <cstdarg>
#include <cstddef>
#include <string>

namespace tw::os {

std::string CrtFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string CrtFormatV(const char* format, va_list args);

// As snprintf: writes at most size-1 characters and a NUL, and returns the
// length the whole text would have.
int CrtSnprintf(char* buffer, std::size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace tw::os
