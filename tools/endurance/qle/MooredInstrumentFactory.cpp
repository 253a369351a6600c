// The one place that knows which class serves a model, interface and
// firmware range.
#include <new>

#include "tools/endurance/qle/AdaptivePumpedIDO.h"
#include "tools/endurance/qle/MooredInstrument.h"
#include "tools/endurance/qle/Oxbow.h"
#include "tools/endurance/qle/TWL81.h"
#include "tools/endurance/qle/TWL83.h"

namespace {

// Gives the constructors one common signature, since a constructor's address cannot be taken; the
// tables below store pointers to these functions. T must accept the three numbers.
template <class T>
CMooredInstrument* Make(int model, int comm, int firmware) {
  return new T(model, comm, firmware);
}

using Maker = CMooredInstrument* (*)(int, int, int);

// The class of a firmware range, or null outside the list.
template <std::size_t N>
Maker ByFirmware(const Maker (&makers)[N], int firmware) {
  if (firmware < 0 || firmware >= static_cast<int>(N)) return nullptr;
  return makers[firmware];
}

// Only selects a function and creates nothing, so an unsupported combination is known before any
// allocation. For example, model 3, interface 2, firmware 1 leads to CTWL81IM_GE2_0.
Maker FindMaker(int model, int comm, int firmware) {
  switch (model) {
    // Interface and firmware are not looked at for this model, so any values give the same class.
    case 0: return Make<CTWL66>;
    case 1:
      if (comm == 0) {
        // The position in each table is the firmware index and must match the order of the texts
        // in CEquipmentList. A class inserted on one side alone would pair later ranges with the
        // wrong class.
        static const Maker makers[] = {Make<CTWL66pRS232_LE1_8>, Make<CTWL66pRS232_GE2_0>,
                                       Make<CTWL66pRS232_ge2_4_lt2_5>, Make<CTWL66pRS232_ge2_5>};
        return ByFirmware(makers, firmware);
      }
      // There is a single range here, so the firmware index is ignored rather than checked.
      if (comm == 1) return Make<CTWL66pRS485_LE1_2>;
      if (comm == 2) {
        static const Maker makers[] = {Make<CTWL66pIM_LE1_2>, Make<CTWL66pIM_GE2_0>,
                                       Make<CTWL66pIM_ge2_3>};
        return ByFirmware(makers, firmware);
      }
      return nullptr;
    // The interface plays no part for this model; the firmware index alone decides.
    case 2: {
      static const Maker makers[] = {Make<CTWL69p_LE1_6>, Make<CTWL69p_GE2_0>, Make<CTWL69p_ge2_5>};
      return ByFirmware(makers, firmware);
    }
    case 3:
      if (comm == 0) {
        // Entries 2 and 3 cover the same revisions and differ in the external power option, so a
        // revision number alone does not determine the index.
        static const Maker makers[] = {Make<CTWL81SM_RS232_LE1_6>, Make<CTWL81SM_RS232_GE2_0_LT2_6>,
                                       Make<CTWL81SM_RS232_GE2_6_LT3_0_NEP>,
                                       Make<CTWL81SM_RS232_GE2_6_LT3_0_EP>,
                                       Make<CTWL81SM_RS232_GE3_0>};
        return ByFirmware(makers, firmware);
      }
      if (comm == 1) {
        static const Maker makers[] = {Make<CTWL81SM_RS485_LT1_3>, Make<CTWL81SM_RS485_GE2_0_LT3_0>,
                                       Make<CTWL81SM_RS485_GE3_0>};
        return ByFirmware(makers, firmware);
      }
      if (comm == 2) {
        static const Maker makers[] = {Make<CTWL81IM_LE1_4>, Make<CTWL81IM_GE2_0>,
                                       Make<CTWL81IM_GE3_0>};
        return ByFirmware(makers, firmware);
      }
      return nullptr;
    case 4:
      if (comm == 0) {
        // This list has one entry fewer below 2.6 than that of model 3, so the two power option
        // variants sit at 1 and 2 here, not at 2 and 3.
        static const Maker makers[] = {Make<CTWL81SMP_RS232_LE2_6>,
                                       Make<CTWL81SMP_RS232_GE2_6_LT3_0_NEP>,
                                       Make<CTWL81SMP_RS232_GE2_6_LT3_0_EP>,
                                       Make<CTWL81SMP_RS232_GE3_0>, Make<CTWL81SMP_RS232_GE4_0>};
        return ByFirmware(makers, firmware);
      }
      if (comm == 1) {
        static const Maker makers[] = {Make<CTWL81SMP_RS485_LT2_3>,
                                       Make<CTWL81SMP_RS485_GE2_3_LT3_0>,
                                       Make<CTWL81SMP_RS485_GE3_0>};
        return ByFirmware(makers, firmware);
      }
      if (comm == 2) {
        static const Maker makers[] = {Make<CTWL81IMP_GE2_0>, Make<CTWL81IMP_GE3_0>,
                                       Make<CTWL81IMP_GE4_0>};
        return ByFirmware(makers, firmware);
      }
      return nullptr;
    case 5:
      if (comm == 0) return Make<CTWL81SMP_IDO_RS232_GE1_0>;
      if (comm == 2) {
        // The prototype, listed as 4.0, comes before the production version 1.1, as in the
        // equipment list. Sorting by revision number would swap the two classes.
        static const Maker makers[] = {Make<CTWL81IMP_IDO_GE4_0>, Make<CTWL81IMP_IDO_GE1_1__2010>};
        return ByFirmware(makers, firmware);
      }
      return nullptr;
    case 6:
      if (comm == 0) return Make<CTWL81_SMP_ODO>;
      if (comm == 2) return Make<CTWL81_IMP_ODO>;
      return nullptr;
    case 7:
      if (comm == 0) {
        static const Maker makers[] = {Make<CTWL83_RS232_LT2_0>, Make<CTWL83_RS232_GE2_0_LT3_1>,
                                       Make<CTWL83_RS232_GE3_1>};
        return ByFirmware(makers, firmware);
      }
      if (comm == 2) {
        static const Maker makers[] = {Make<CTWL83_IM_LT1_1>, Make<CTWL83_IM_GE1_1>};
        return ByFirmware(makers, firmware);
      }
      return nullptr;
    default: return nullptr;
  }
}

}  // namespace

// The caller owns the returned object. bCreated is written only after a maker has succeeded: a
// null result and model 8 leave it as it was, so the caller should initialise it and test the
// pointer.
CMooredInstrument* CMooredInstrument::CreateMooredInstrument(int nInstrumentNumber, int nCommType,
                                                             int nFirmwareRev, int& bCreated) {
  try {
    // The logger sets its own interface and range.
    if (nInstrumentNumber == 8) return new CTWL97();
    Maker maker = FindMaker(nInstrumentNumber, nCommType, nFirmwareRev);
    if (!maker) return nullptr;
    CMooredInstrument* instrument = maker(nInstrumentNumber, nCommType, nFirmwareRev);
    bCreated = 1;
    return instrument;
  } catch (const std::bad_alloc&) {
    // Running out of memory thus looks the same to the caller as an unsupported combination; other
    // exceptions pass through.
    return nullptr;
  }
}
