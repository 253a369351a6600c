// The report text that the wizard shows and TestQLE prints, for the families
// that share their report builders.
#include "platform/os/NumberFormat.h"
#include "tools/endurance/qle/MooredInstrument.h"

using tw::os::CrtFormat;

// Assigns where the other builders append, so it must run first; it discards the previous report
// and lets UpdateResults be called repeatedly.
void CMooredInstrument::AppendReportHead() { m_strResults = "Longhaul Estimator 1.5\r\n" + m_strName; }

void CMooredInstrument::AppendPressureLine() {
  if (m_nPressureSensorIndex >= 0) m_strResults += "Pressure Sensor = " + PressureName() + "\r\n";
}

void CMooredInstrument::AppendEnduranceLine(double dEndurance, bool bPumpedOxygen) {
  if (dEndurance < 730.0) {
    m_strResults += CrtFormat("Battery Endurance is: %5.0lf Days\r\n", dEndurance);
  } else if (bPumpedOxygen) {
    // Unlike the plain form below, this text ends with a line break, because the sample interval
    // adjustment is appended right after it.
    m_strResults += CrtFormat(
        "Battery Endurance is: %5.0lf Days\r\n\r\nBatteries are not expected\r\nto last longer "
        "than 2 years\r\n",
        dEndurance);
  } else {
    m_strResults += CrtFormat(
        "Battery Endurance is: %5.0lf Days\r\n\r\nBatteries are not expected\r\nto last longer "
        "than 2 years",
        dEndurance);
  }
  if (bPumpedOxygen) m_strResults += m_strSampleIntervalAdjustment;
}

// Stays silent until a battery is chosen; an index beyond the table still prints, as "none" with a
// capacity of 0.0.
void CMooredInstrument::AppendBatteryLines81() {
  if (m_nDeployedBattery < 0) return;
  m_strResults += "Battery Type is: " + BatteryName() + "\r\n\r\n";
  m_strResults += CrtFormat("Battery Capacity = %4.1lf Amp-Hours\r\n", BatteryCapacity());
}

void CMooredInstrument::UpdateResults81(int bCompute) {
  AppendReportHead();
  AppendPressureLine();
  // The interval is -1 until set, so a report built while choices are still being made leaves out
  // the whole sampling block.
  if (m_nSampleInterval > 0) {
    m_strResults += CrtFormat("Sample Interval = %d\r\n", m_nSampleInterval);
    if (m_bHasNCycles == 1) m_strResults += CrtFormat("NCycles = %d\r\n", m_nNCycles);
    if (m_bHasNAvg == 1) m_strResults += CrtFormat("NAverage = %d\r\n", m_nNAvg);
    m_strResults += "Sampling Type = " + GetTWL81SampleTypeString() + "\r\n";
    // With real-time choice 1 the line appears only for autonomous sampling, with choice 6 for
    // every sampling type.
    if ((m_nRealTimeComms == 1 && m_nSamplingType == 0) || m_nRealTimeComms == 6)
      m_strResults += m_bTransmitRealTime ? "Transmit Real Time Enabled\r\n"
                                          : "Transmit Real Time Not Enabled\r\n";
  }
  // Choice 6 is excluded because it gets the transmit line above instead. A query count of 0 is
  // printed; only the unchosen -1 is left out.
  if (m_nRealTimeComms > 1 && m_nRealTimeComms != 6 && m_nInstrumentsQueried >= 0)
    m_strResults += CrtFormat("Number to Query = %d\r\nCommunication per Hour = %d\r\n",
                              m_nInstrumentsQueried, m_nCommunicationsPerHour);
  AppendBatteryLines81();
  if (bCompute) AppendEnduranceLine(CalcEndurance(m_nSampleInterval), false);
}

// Serves the adaptive and the other oxygen models through its flags. dPumpTime comes from the
// caller and is ignored unless both bAdaptive and bCompute are set.
void CMooredInstrument::UpdateResultsPumpedOxygen(int bCompute, bool bAdaptive, bool bRS232,
                                                  double dPumpTime) {
  AppendReportHead();
  AppendPressureLine();
  if (m_nSampleInterval > 0) {
    m_strResults += CrtFormat("Sample Interval = %d\r\n", m_nSampleInterval);
    if (bAdaptive && bCompute)
      m_strResults += CrtFormat("Pump on before sampling %1.1lf seconds\r\n", dPumpTime);
    m_strResults += "Sampling Type = ";
    if (m_nSamplingType == 0)
      m_strResults += "Autonomous\r\n";
    else if (m_nSamplingType == 1)
      m_strResults += "Polled\r\n";
    else
      m_strResults += "Serial Sync\r\n";
    if (bRS232) {
      if (!m_bTransmitRealTime) {
        m_strResults += "Transmit Real Time Not Enabled\r\n";
      } else {
        // The state of the receive line is reported only along with enabled transmission.
        m_strResults += "Transmit Real Time Enabled\r\n";
        m_strResults += m_bReceiveLineValid ? "Receive line valid between samples\r\n"
                                            : "Receive line not valid between samples\r\n";
      }
    }
  }
  if (!bRS232 && m_nInstrumentsQueried >= 0)
    m_strResults += CrtFormat("Number to Query = %d\r\nCommunication per Hour = %d\r\n",
                              m_nInstrumentsQueried, m_nCommunicationsPerHour);
  if (m_nDeployedBattery >= 0) {
    m_strResults += CrtFormat("Deployment Temperature: %4.1lf\r\n", m_dDeploymentTemp);
    m_strResults += CrtFormat("Deployment Pressure: %6.1lf\r\n", m_dDeploymentPress);
    m_strResults += CrtFormat("Oxygen Time Constant (Tau20): %4.1lf\r\n", m_dDeploymentTau);
    m_strResults += "Battery Type is: " + BatteryName() + "\r\n\r\n";
    // Amp-hours times 3600 seconds times 14 volts gives joules, scaled by 0.85. That is 42840
    // joules per amp-hour, so a 10 amp-hour pack prints as 428400.
    if (bAdaptive)
      m_strResults +=
          CrtFormat("Battery Capacity = %4.0lf Joules\r\n", BatteryCapacity() * 0.85 * 14 * 3600);
    else
      m_strResults += CrtFormat("Battery Capacity = %4.1lf Amp-Hours\r\n", BatteryCapacity());
  }
  // The argument is evaluated before the line is appended, so an adjustment text set during the
  // calculation would already be in place.
  if (bCompute) AppendEnduranceLine(CalcEndurance(m_nSampleInterval), true);
}

// The RS-232 recorder has no charge model for the polled modes (nor for a
// pressure choice beyond none and strain gauge); its report says so instead
// of printing a figure.
void CMooredInstrument::UpdateResults83(int bCompute) {
  AppendReportHead();
  AppendPressureLine();
  // Zero is accepted here, unlike in the other builders, so continuous sampling is still named
  // when the interval is 0; that mode prints no interval.
  if (m_nSampleInterval >= 0) {
    if (m_nSampleMode == 0) {
      m_strResults += CrtFormat("Sample Interval = %d\r\n", m_nSampleInterval);
      m_strResults += "Sampling = Autonomous Interval\r\n";
    } else if (m_nSampleMode == 1) {
      m_strResults += "Autonomous Continuous\r\n";
    } else {
      m_strResults += CrtFormat("Sample Interval = %d\r\n", m_nSampleInterval);
      m_strResults += "Sampling = Polled\r\n";
    }
  }
  AppendBatteryLines81();
  if (!bCompute) return;
  double days = CalcEndurance(m_nSampleInterval);
  // A negative result is the signal for "no model", not a duration; it has to be caught before
  // AppendEnduranceLine, which would print it as days. Zero still counts as a figure.
  if (days < 0.0)
    m_strResults += "Battery Endurance is not computed for this sampling mode\r\n";
  else
    AppendEnduranceLine(days, false);
}

void CMooredInstrument::UpdateResults83IM(int bCompute) {
  AppendReportHead();
  AppendPressureLine();
  if (m_nSampleInterval > 0) {
    m_strResults += CrtFormat("Sample Interval = %d\r\n", m_nSampleInterval);
    m_strResults += "Sampling Type = ";
    if (m_nSampleMode == 0)
      m_strResults += "Autonomous Interval\r\n";
    else if (m_nSampleMode == 2)
      m_strResults += "Polled Low Power\r\n";
    else
      m_strResults += "Polled High Power\r\n";
  }
  // The hourly rate is printed only for autonomous sampling; the other modes show just the number
  // queried. Both branches need a count above 0, so here a count of 0 prints nothing.
  if (m_nSampleMode == 0 && m_nInstrumentsQueried > 0)
    m_strResults += CrtFormat("Number to Query = %d\r\nCommunication per Hour = %d\r\n",
                              m_nInstrumentsQueried, m_nCommunicationsPerHour);
  else if (m_nInstrumentsQueried > 0)
    m_strResults += CrtFormat("Number to Query = %d\r\n", m_nInstrumentsQueried);
  AppendBatteryLines81();
  if (bCompute) AppendEnduranceLine(CalcEndurance(m_nSampleInterval), false);
}
