// The stand-in outputs: their settings pass through a program setup whole,
// and each consumer takes its records on its own thread.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "castview/outputs/Outputs.h"
#include "castview/outputs/tests/OutputsFixture.h"
#include "libs/xml/TWLXML.h"
#include "platform/testing/Sandbox.h"

namespace CV2004 {
namespace {

TEST(KeptSettings, AnElementReadIsWrittenBackUnchanged) {
  // What a program that edits the instrument port writes, with more than
  // the hub reads of it.
  const std::string file =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<Root >\r\n"
      "  <InstrumentPortConfiguration Extra=\"1\" >\r\n"
      "    <BaudRate value=\"4800\" />\r\n"
      "    <Port value=\"2\" />\r\n"
      "    <DataBits value=\"8\" />\r\n"
      "    <StopBits value=\"1\" />\r\n"
      "    <Parity value=\"78\" />\r\n"
      "    <Note>a &amp; b</Note>\r\n"
      "  </InstrumentPortConfiguration>\r\n"
      "</Root>\r\n";
  tw::testing::WriteFile("in.xml", file);
  CRoot<SSerialPortConfig> root("InstrumentPortConfiguration");
  ASSERT_EQ(Read("in.xml", &root), 0);
  EXPECT_EQ(root.m_settings.m_nBaudRate, 4800);
  ASSERT_EQ(Write("out.xml", &root), 0);
  EXPECT_EQ(tw::testing::ReadFile("out.xml"), file);
  // A field changed since is written with its new value, in its place.
  root.m_settings.m_nBaudRate = 9600;
  ASSERT_EQ(Write("changed.xml", &root), 0);
  std::string changed = file;
  changed.replace(changed.find("value=\"4800\""), 12, "value=\"9600\"");
  EXPECT_EQ(tw::testing::ReadFile("changed.xml"), changed);
}

TEST(KeptSettings, WithoutAnElementTheDefaultsAreWritten) {
  CRoot<SSerialPortConfig> root("InstrumentPortConfiguration");
  ASSERT_EQ(Write("out.xml", &root), 0);
  CRoot<SSerialPortConfig> again("InstrumentPortConfiguration");
  again.m_settings.m_nBaudRate = 1200;
  ASSERT_EQ(Read("out.xml", &again), 0);
  EXPECT_EQ(again.m_settings.m_nBaudRate, 9600);
  EXPECT_EQ(again.m_settings.m_nParity, 'N');
  EXPECT_EQ(again.m_settings.m_nPort, 0);
}

TEST(StandInOutputs, EachTakesItsRecordsOnItsOwnThread) {
  CAlarmManager alarms;
  ASSERT_TRUE(alarms.FinalConstruct());
  EXPECT_EQ(alarms.GetCalcArray()->GetCalcCount(), 0);
  for (int i = 0; i < 5; ++i) alarms.QueueProcessedData(new CProcessedData(0));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (alarms.GetReceivedCount() < 5 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(alarms.GetReceivedCount(), 5);
  alarms.StopThread();
  alarms.QueueProcessedData(new CProcessedData(0));  // no thread: dropped at once
  EXPECT_FALSE(alarms.IsQueueBackedUp());
}

}  // namespace
}  // namespace CV2004

#include "castview/outputs/FiringSequence.h"

namespace CV2004 {
namespace {

TEST(FiringSequence, ThreeBottlesALineUnderItsTitle) {
  ClearBottleFiringSequence();
  EXPECT_EQ(GetBottleFiringSequenceText(), "Bottle \nFiring \nSequence \n");
  for (int bottle : {1, 2, 3, 12}) AddToBottleFiringSequence(bottle);
  FormatBottleFiringSequenceText();
  EXPECT_EQ(GetBottleFiringSequenceText(), "Bottle \nFiring \nSequence \n 1  2  3 \n12 \n");
  ClearBottleFiringSequence();
  EXPECT_TRUE(GetBottleFiringSequence().empty());
}

}  // namespace
}  // namespace CV2004
