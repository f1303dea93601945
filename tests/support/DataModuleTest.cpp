/*
 * Connects the fixture's data module to the fresh test databases before any test body runs.
 */
#include "support/DataModuleTest.h"

void DataModuleTest::SetUp()
{
    dm.Usuario = TestDatabases::user;
    dm.Senha = TestDatabases::password;
    dm.CaminhoBanco = dbs.files().main;
    ASSERT_TRUE(dm.ConectarBancos(dm.CaminhoBanco)) << dm.UltimoErroConexao().toStdString();
}
