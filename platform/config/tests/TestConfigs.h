#pragma once
// Configurations the tests fill themselves: every setting moved off its
// default and every sensor given values that are awkward to write.
#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/config/TW_ConfigCTD.h"

namespace configtest {

// Records each setting's key and bounds without touching it.
struct SBounds {
  std::string key;
  char kind;  // 'i', 'r', 't'
  double low, high;
  std::string text;
};

class CBoundsReader : public CFieldVisitor {
 public:
  void Int(const char* key, const char*, int& v, int low, int high) override {
    m_bounds.push_back({key, 'i', double(low), double(high), std::to_string(v)});
  }
  void Real(const char* key, const char*, double& v, double low, double high) override {
    m_bounds.push_back({key, 'r', low, high, FormatReal(v)});
  }
  void Text(const char* key, const char*, std::string& v) override {
    m_bounds.push_back({key, 't', 0, 0, v});
  }
  std::vector<SBounds> m_bounds;
};

inline std::vector<SBounds> Bounds(CCTD& c) {
  CBoundsReader reader;
  c.Fields(reader);
  return reader.m_bounds;
}

// Gives every field of a sensor a distinct value; `seed` varies them.
class CSensorFiller : public CFieldVisitor {
 public:
  explicit CSensorFiller(int seed) : m_seed(seed) {}
  void Int(const char*, const char*, int& v, int, int high) override { v = high; }
  void Real(const char*, const char*, double& v, double, double) override {
    static const double kAwkward[] = {1.0 / 3, -2.5e-300,  6.02214076e23, -0.1, 4.9e-324,
                                      DBL_MAX, 123456.789, -7.0,          1e-5, 2.0 / 7};
    v = kAwkward[(m_seed + m_n++) % 10] * (1 + m_seed);
  }
  void Text(const char* key, const char*, std::string& v) override {
    v = std::string(key).substr(0, 3) + " <&\"'> " + std::to_string(m_seed) + "\xE9";
  }

 private:
  int m_seed;
  int m_n = 0;
};

// A configuration of the type with every setting at its high bound (the
// most channels), each changeable channel on its last choice of sensor,
// and every sensor filled.
inline std::unique_ptr<CCTD> FullConfiguration(int type) {
  std::unique_ptr<CCTD> c(CreateCTDObject(type));
  for (const SBounds& b : Bounds(*c)) {
    if (b.kind == 'i') c->SetSetting(b.key.c_str(), static_cast<int>(b.high));
    if (b.kind == 'r') c->SetSetting(b.key.c_str(), std::isfinite(b.high) ? b.high : 12.5);
    if (b.kind == 't') c->SetSetting(b.key.c_str(), ("text of " + b.key).c_str());
  }
  std::vector<SChannel> channels = c->GetChannels();
  for (int i = 0; i < c->GetSensorCount(); ++i) {
    if (c->CanChangeSensor(i)) c->ReplaceSensor(i, CreateSensorObject(channels[i].allowed.back()));
    CSensorFiller filler(i);
    c->GetSensor(i)->Fields(filler);
  }
  return c;
}

}  // namespace configtest
