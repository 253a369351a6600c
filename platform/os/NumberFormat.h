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

// A number as a column of `width` characters that always begins with a
// blank, so that a row of such columns splits on blanks into its values (the
// .cnv columns). ColumnFixed is "%<width>.<precision>f", with fewer decimals
// while the text would fill the whole width, then the exponent form.
// ColumnExponent is "%<width>.<precision>e" as the C library here writes it
// (two exponent digits, three beyond 1e99), with fewer digits after the
// point while the text would fill the whole width.
std::string ColumnFixed(double value, int width, int precision);
std::string ColumnExponent(double value, int width, int precision);
// The same texts written at `first`, for rows of millions of values: the end
// of the text, or nullptr when it does not fit before `last`.
char* PutColumnFixed(char* first, char* last, double value, int width, int precision);
char* PutColumnExponent(char* first, char* last, double value, int width, int precision);

// printf's "%<width>.<precision>f" written at `first`, for lines of millions
// of values; returns the end of the text, or nullptr when it does not fit
// before `last` (and for a `first` of nullptr, so that calls chain). No NUL
// is written.
char* PutFixed(char* first, char* last, double value, int width, int precision);

// printf's "%0<width>d" of a value that is not negative.
char* PutZeroPadded(char* first, char* last, unsigned value, int width);

}  // namespace tw::os
