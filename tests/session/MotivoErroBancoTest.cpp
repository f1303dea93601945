/*
 * Checks that MotivoErroBanco turns a db::Error, built from Firebird's text, its status codes and
 * the system's error number, into the reason the user reads. Each case is a message as backup,
 * restore or generation reports it. Recognized cases map to a fixed Portuguese sentence, and the
 * missing-file case also quotes the path from the text. An unrecognized error keeps Firebird's
 * words, with each line break and its leading dash joined by a space.
 */
#include "session/MotivoErroBanco.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <ibase.h>

// gbak's closing line, "Exiting before completion due to errors" (no name in the headers).
constexpr long kEncerradoPorErros = 336330835;

// Firebird's texts on the roads of backup, restore and generation, as Firebird gives them (text,
// error codes, the system's error number), and what the user is told instead.
TEST(MotivoErroBanco, FirebirdsTextsBecomeThePortugueseReason)
{
    // In the ENOSPC case the codes are generic I/O write codes, so the disk-full reason must come
    // from erroSistema. The ENOENT case must pick the database path out of the text.
    const struct
    {
        const char* texto;
        std::vector<long> codigos;
        int erroSistema;
        const char* motivo;
    } casos[] = {
        {"expected backup description record\n-Exiting before completion due to errors",
         {isc_gbak_missing_bkup_desc, kEncerradoPorErros}, 0,
         "O ARQUIVO NÃO É UM ARQUIVO DE BACKUP DO FIREBIRD, OU ESTÁ DANIFICADO."},
        {"unexpected end of file on backup file\n-Exiting before completion due to errors",
         {isc_gbak_unexp_eof, kEncerradoPorErros}, 0,
         "O ARQUIVO DE BACKUP ESTÁ INCOMPLETO: ELE TERMINA ANTES DO FIM DA CÓPIA (UM BACKUP INTERROMPIDO OU UM ARQUIVO COPIADO PELA "
         "METADE)."},
        {"Expected backup version 1..10.  Found 11\n-Exiting before completion due to errors", {isc_gbak_inv_bkup_ver2}, 0,
         "O ARQUIVO DE BACKUP FOI FEITO POR UMA VERSÃO DO FIREBIRD MAIS NOVA QUE A INSTALADA."},
        {"cannot open backup file /srv/qiro01/BACKUP/BACKUP_QIRO01.FBK\n-Exiting before completion due to errors",
         {isc_gbak_open_bkup_error, kEncerradoPorErros}, 0, "NÃO FOI POSSÍVEL ABRIR OU LER O ARQUIVO DE BACKUP."},
        {"I/O error during \"write\" operation for file \"/srv/qiro01/BACKUP/BACKUP_QIRO01.FBK\"\n-Error while trying to write to "
         "file\n-No space left on device",
         {isc_io_error, isc_io_write_err, isc_gbak_write_error}, ENOSPC, "NÃO HÁ ESPAÇO LIVRE NO DISCO."},
        {"Error reading data from the connection.", {isc_net_read_err}, 0, "A CONEXÃO COM O SERVIDOR FOI PERDIDA."},
        {"database /srv/qiro01/BANCO/QIRO01.FDB shutdown\n-Exiting before completion due to errors", {isc_shutdown, kEncerradoPorErros},
         0, "O BANCO DE DADOS ESTÁ DESLIGADO (SHUTDOWN) E NÃO ACEITA CONEXÕES."},
        {"I/O error during \"open\" operation for file \"/srv/qiro01/BANCO/QIRO01.FDB\"\n-Error while trying to open file\n-No such "
         "file or directory",
         {isc_io_error, isc_io_open_err}, ENOENT, "ARQUIVO NÃO ENCONTRADO NA PASTA INDICADA (/srv/qiro01/BANCO/QIRO01.FDB)."},
        // Anything else keeps Firebird's words.
        {"arithmetic exception, numeric overflow, or string truncation\n-string right truncation", {isc_arith_except}, 0,
         "arithmetic exception, numeric overflow, or string truncation -string right truncation"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Both sides are compared as std::string, so the reason must come back as exactly the
        // UTF-8 bytes of the expected text.
        EXPECT_EQ(MotivoErroBanco(db::Error(QString::fromUtf8(c.texto), c.codigos, c.erroSistema)).toStdString(), c.motivo);
    }
}
