#pragma once

#include "support/DataModuleTest.h"

// Three patients and the care records of 03/2024 the indicator figures are worked out from:
//   000000000077 ANA (F), CEP 12345678   two hospital records: 01/03 to 04/03 (3 days), 10/03 open
//   000000000078 BRUNO, no sex, no CEP   ambulatory, quantity 3, 05/03 to 07/03 (2 days)
//   000000000079 CARLOS (M)              ambulatory, quantity 1, open; a hospital record of 02/2024
//   consolidated 03/2024: 1200 and 50; 02/2024: 9
// So for 03/2024: 1 hospital patient, 2 admissions, 5 patient-days, 2 ambulatory patients,
// 4 attendances, 1250 consolidated procedures.
class PacientesTeste : public DataModuleTest
{
protected:
    void SetUp() override;
};
