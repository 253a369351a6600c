// The simulated TWL 83 and TWL 83-IM memory against the conversion
// library's decoding: the blocks the simulator encodes, in every format,
// decode to the simulated samples within what each format resolves, with
// their times exact and their check sums whole; a flipped bit fails its check.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "platform/instruments/Twl83Records.h"
#include "tools/converters/portalkconv/BinaryBlocks.h"

namespace twl83 = tw::instruments::twl83;
namespace conv = tw::portalkconv;

namespace {

const std::vector<twl83::SSample> kSamples = {
    {-1.9876, 0.0, 1709647200},     {0.0, 12.345, 1709647210},     {10.1234, 99.999, 1709647220},
    {21.5, 250.5, 1709647230},      {29.9, 448.125, 1709647240},   {4.0002, 677.5, 1740787199}};

// The numbers of a decoded line before its date: temperature, then pressure.
std::vector<double> Numbers(const std::string& line) {
  std::vector<double> numbers;
  std::istringstream fields(line);
  for (std::string field; std::getline(fields, field, ',') && numbers.size() < 2;) {
    double value = 0.0;
    char rest = 0;
    if (std::sscanf(field.c_str(), "%lf%c", &value, &rest) == 1) numbers.push_back(value);
  }
  return numbers;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(text.substr(at, end + 2 - at));
    at = end + 2;
  }
  return lines;
}

}  // namespace

TEST(BinaryMemory, EveryFormatDecodesToTheSimulatedSamples) {
  const struct {
    bool modem;
    int format;
    bool pressure;
    double temperatureTolerance, pressureTolerance;
  } cases[] = {
      // Half a count and half the printed digit.
      {false, 0, false, 1e-4, 0.0}, {false, 1, true, 1e-4, 1e-3}, {false, 2, false, 1e-4, 0.0},
      {false, 3, true, 1e-4, 1e-3},
      // The thermistor's counts resolve some 6e-5 degrees at 30 degrees; the
      // pressure's 0.0013 decibars.
      {true, 0, false, 1.2e-4, 0.0}, {true, 1, true, 1.2e-4, 1.2e-3},
  };
  const double scales[4] = {twl83::kLinearScales.temperatureDivisor, twl83::kLinearScales.temperatureOffset,
                            twl83::kLinearScales.pressureDivisor, twl83::kLinearScales.pressureOffset};
  double coefficients[17];
  std::copy(twl83::kModemCoefficients.begin(), twl83::kModemCoefficients.end(), coefficients);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.modem ? "TWL 83-IM" : "TWL 83") + " format " + std::to_string(c.format));
    // Records with their own times hold any; a start time spaces them by the interval.
    std::vector<twl83::SSample> samples = kSamples;
    const bool startTime = !c.modem && c.format < 2;
    if (startTime)
      for (std::size_t i = 0; i < samples.size(); ++i) samples[i].time = samples[0].time + 10 * static_cast<int64_t>(i);
    const std::vector<uint8_t> block =
        c.modem ? twl83::EncodeBlock83IM(c.format, samples) : twl83::EncodeBlock83(c.format, samples);
    const std::size_t size = c.modem ? conv::BlockSize83IM(c.format, samples.size())
                                     : conv::BlockSize83(c.format, samples.size());
    ASSERT_EQ(block.size(), size);
    const auto decoded = c.modem ? conv::Decode83IM(block, c.format, samples.size(), coefficients)
                                 : conv::Decode83(block, c.format, samples.size(), 10, scales);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_TRUE(decoded->crcMatches);
    const std::vector<std::string> lines = Lines(decoded->text);
    ASSERT_EQ(lines.size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const std::string expected = twl83::TextLine(samples[i], c.pressure);
      // The time exactly, as the recorder prints it.
      EXPECT_EQ(lines[i].substr(lines[i].size() - 24), expected.substr(expected.size() - 24)) << lines[i];
      EXPECT_EQ(lines[i].size(), expected.size()) << lines[i];
      const std::vector<double> values = Numbers(lines[i]);
      ASSERT_EQ(values.size(), c.pressure ? 2u : 1u) << lines[i];
      EXPECT_NEAR(values[0], samples[i].temperature, c.temperatureTolerance) << lines[i];
      if (c.pressure) {
        EXPECT_NEAR(values[1], samples[i].pressure, c.pressureTolerance) << lines[i];
      }
    }
    // One bit flipped anywhere before the check sum fails it.
    for (const std::size_t at : {std::size_t{0}, block.size() / 2, block.size() - 5}) {
      std::vector<uint8_t> damaged = block;
      damaged[at] ^= 0x10;
      const auto again = c.modem ? conv::Decode83IM(damaged, c.format, samples.size(), coefficients)
                                 : conv::Decode83(damaged, c.format, samples.size(), 10, scales);
      ASSERT_TRUE(again.has_value());
      EXPECT_FALSE(again->crcMatches) << "byte " << at;
    }
  }
  EXPECT_TRUE(twl83::EncodeBlock83(4, kSamples).empty());
  EXPECT_TRUE(twl83::EncodeBlock83IM(2, kSamples).empty());
}
