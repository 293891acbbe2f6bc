// Measures shared by the RTF reader and writer.
#pragma once

namespace components {

// Indents are stored in twips (1/1440 inch) and laid out in pixels at 96 per inch.
inline constexpr double kTwipsPerPixel = 15.0;

// The largest indent a paragraph may take (22 inches, the widest page RTF describes).
inline constexpr int kMaxIndentTwips = 31680;

// The code page number used here for fonts of the symbol character set.
inline constexpr int kSymbolCodePage = 42;

} // namespace components
