#pragma once

#include "support/DataModuleTest.h"

#include <gtest/gtest.h>

// A small set of reference rows and patients, enough to tell each lookup's order, filter and
// detail apart. The loaded procedure table is that of 03/2024; a few rows belong to 02/2024 only.
void InserirReferencias(db::Connection& tabs);
void InserirCadastros(db::Connection& principal);

// Fresh databases with the small set, and the data module connected to them.
class ReferenciasTeste : public DataModuleTest
{
protected:
    void SetUp() override;
};
