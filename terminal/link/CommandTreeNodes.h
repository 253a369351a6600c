#pragma once
// The objects behind the items of the command tree: the command target (the
// instrument) at the root, its groups, their commands, and each command's
// typed arguments with their limits or list options. The tree builder makes
// them from a command-set file; the command view reads them to show help,
// check what was typed and build the text to send.
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/mfc/String.h"

namespace TWTerminal {

enum ECommandTreeNodeType { NODE_TYPE_NONE = 0, NODE_TYPE_COMMAND_TARGET = 1, NODE_TYPE_GROUP = 2, NODE_TYPE_COMMAND = 3 };

enum ECommandArgumentType { ARGUMENT_INT = 4, ARGUMENT_DOUBLE = 5, ARGUMENT_STRING = 6, ARGUMENT_LIST = 7 };

class CCommandTreeNode {
 public:
  CCommandTreeNode() = default;
  explicit CCommandTreeNode(int type) : m_nNodeType(type) {}
  // The name and type; the copy has no parent.
  CCommandTreeNode(const CCommandTreeNode& other) : m_strNodeName(other.m_strNodeName), m_nNodeType(other.m_nNodeType) {}
  CCommandTreeNode& operator=(const CCommandTreeNode&) = delete;
  virtual ~CCommandTreeNode() = default;

  CString GetNodeName() const { return m_strNodeName; }
  void SetNodeName(const CString& name) { m_strNodeName = name; }
  int GetNodeType() const { return m_nNodeType; }
  CCommandTreeNode* GetParent() const { return m_pParent; }
  void SetParent(CCommandTreeNode* parent) { m_pParent = parent; }

 private:
  CString m_strNodeName;
  int m_nNodeType = NODE_TYPE_NONE;
  CCommandTreeNode* m_pParent = nullptr;
};

class CCTN_CommandTarget : public CCommandTreeNode {
 public:
  CCTN_CommandTarget() : CCommandTreeNode(NODE_TYPE_COMMAND_TARGET) {}
  // The first character of the instrument prefix of the commands below; 0 none.
  char GetPrefixChar() const { return m_chPrefix; }
  void SetPrefixChar(char prefix) { m_chPrefix = prefix; }

 private:
  char m_chPrefix = 0;
};

class CCTN_Group : public CCommandTreeNode {
 public:
  CCTN_Group() : CCommandTreeNode(NODE_TYPE_GROUP) {}
  // '!' or '#' replaces the target's prefix character for the commands of
  // the group, 'N' or 'n' suppresses the prefix, anything else leaves it.
  char GetPrefixOverride() const { return m_chPrefixOverride; }
  void SetPrefixOverride(char prefix) { m_chPrefixOverride = prefix; }

 private:
  char m_chPrefixOverride = 0;
};

class CCommandArgument {
 public:
  virtual CCommandArgument* Clone() const = 0;
  virtual ~CCommandArgument() = default;
  // Whether an empty field is refused.
  virtual int IsRequired() const = 0;

  int GetArgumentType() const { return m_nArgumentType; }
  CString GetHelpText() const { return m_strHelpText; }

  CString m_strHelpText;

 protected:
  explicit CCommandArgument(int type) : m_nArgumentType(type) {}
  CCommandArgument(const CCommandArgument&) = default;
  CCommandArgument& operator=(const CCommandArgument&) = default;

 private:
  int m_nArgumentType;
  int m_nReserved = 0;
};

class CCA_Int : public CCommandArgument {
 public:
  CCA_Int() : CCommandArgument(ARGUMENT_INT) {}
  CCommandArgument* Clone() const override { return new CCA_Int(*this); }
  int IsRequired() const override { return m_bRequired; }
  int32_t GetMaximum() const { return m_nMaximum; }
  int32_t GetMinimum() const { return m_nMinimum; }

  int32_t m_nMaximum = std::numeric_limits<int32_t>::max();
  int32_t m_nMinimum = std::numeric_limits<int32_t>::min();
  int32_t m_nUnused = std::numeric_limits<int32_t>::min();
  int m_bRequired = 1;
};

class CCA_Double : public CCommandArgument {
 public:
  CCA_Double() : CCommandArgument(ARGUMENT_DOUBLE) {}
  CCommandArgument* Clone() const override { return new CCA_Double(*this); }
  int IsRequired() const override { return m_bRequired; }
  double GetMaximum() const { return m_dMaximum; }
  double GetMinimum() const { return m_dMinimum; }

  double m_dMaximum = std::numeric_limits<double>::infinity();
  double m_dMinimum = -std::numeric_limits<double>::infinity();
  double m_dUnused = std::numeric_limits<double>::infinity();
  int m_bRequired = 1;
};

class CCA_String : public CCommandArgument {
 public:
  CCA_String() : CCommandArgument(ARGUMENT_STRING) {}
  CCommandArgument* Clone() const override { return new CCA_String(*this); }
  int IsRequired() const override { return m_bRequired; }
  // -1: no limit.
  int GetMinimumLength() const { return m_nMinLength; }
  int GetMaximumLength() const { return m_nMaxLength; }

  CString m_strUnused;
  int m_nMinLength = -1;
  int m_nMaxLength = -1;
  int m_bRequired = 1;
};

class CListOption {
 public:
  virtual ~CListOption() = default;
  CString GetAlias() const { return m_strAlias; }
  CString GetHelpText() const { return m_strHelpText; }
  CString GetValue() const { return m_strValue; }
  void SetAlias(const CString& alias) { m_strAlias = alias; }
  void SetHelpText(const CString& help) { m_strHelpText = help; }
  void SetValue(const CString& value) { m_strValue = value; }

 private:
  // Shown in the list in place of the value when not empty.
  CString m_strAlias;
  CString m_strHelpText;
  // What the choice puts into the command.
  CString m_strValue;
};

class CCA_List : public CCommandArgument {
 public:
  static constexpr int kMaxOptions = 32;

  CCA_List() : CCommandArgument(ARGUMENT_LIST) {}
  CCA_List(const CCA_List& other);
  CCA_List& operator=(const CCA_List&) = delete;
  ~CCA_List() override;
  CCommandArgument* Clone() const override { return new CCA_List(*this); }
  int IsRequired() const override { return 1; }
  int GetOptionCount() const { return m_nOptions; }
  CListOption* GetOption(int slot) const { return slot >= 0 && slot < kMaxOptions ? m_pOptions[slot] : nullptr; }
  // Into the next free slot; false (and the option not taken) when all are full.
  bool AddOption(CListOption* option);

 private:
  CListOption* m_pOptions[kMaxOptions] = {};
  int m_nOptions = 0;
  int m_nSelection = -1;
};

class CCTN_Command : public CCommandTreeNode {
 public:
  CCTN_Command() : CCommandTreeNode(NODE_TYPE_COMMAND) {}
  CCTN_Command(const CCTN_Command&) = delete;
  CCTN_Command& operator=(const CCTN_Command&) = delete;
  ~CCTN_Command() override;

  CString GetCommandString() const { return m_strCommand; }
  void SetCommandString(const CString& text) { m_strCommand = text; }
  CString GetCommandDescription() const { return m_strDescription; }
  void SetCommandDescription(const CString& text) { m_strDescription = text; }
  CString GetHelpText() const { return m_strHelpText; }
  void SetHelpText(const CString& text) { m_strHelpText = text; }
  int GetNumberOfArguments() const { return m_nArguments; }
  void SetNumberOfArguments(int count) { m_nArguments = count; }
  // Index 0 to 2. The command owns what it is given.
  CCommandArgument* GetArgument(int index) const { return m_pArguments[index]; }
  void SetArgument(int index, CCommandArgument* argument);

 private:
  CString m_strCommand;
  CString m_strDescription;
  CString m_strHelpText;
  int m_nArguments = 0;
  CCommandArgument* m_pArguments[3] = {};
};

}  // namespace TWTerminal
