#pragma once
// How many copies of the running program were already running when it
// started, so that a program can leave shared files alone while another
// copy uses them.
#include <string>

namespace TWUtility {

class CCountInstances {
 public:
  // `uniqueName` names the program among the suite's (a Windows build made a
  // named object of it); here the running processes of this program's file
  // are counted, once, at construction.
  explicit CCountInstances(const char* uniqueName);
  virtual ~CCountInstances();

  // The copies that ran before this one: 0 when it runs alone.
  int GetPreviousInstanceCount() const { return m_nPrevious; }
  bool IsOnlyInstance() const { return m_nPrevious == 0; }
  const std::string& GetUniqueName() const { return m_name; }

 private:
  std::string m_name;
  int m_nPrevious = 0;
};

}  // namespace TWUtility
