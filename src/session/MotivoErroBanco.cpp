/*
 * Turns a failed database step into a reason the user can read. It tests the backup service's
 * codes in a fixed order, then the disk and the database's shutdown, and leaves everything else to
 * MotivoFalhaConexao. It also builds the log line that keeps Firebird's own text.
 */
#include "session/MotivoErroBanco.h"

#include "session/ConexaoBanco.h"

#include <cerrno>
#include <ibase.h>
#include <initializer_list>

namespace {

// True as soon as any listed code appears in the error; an empty list gives false.
bool algum(const db::Error& erro, std::initializer_list<long> codigos)
{
    for (const long c : codigos)
        if (erro.has(c))
            return true;
    return false;
}

} // namespace

QString MotivoBackupIncompleto()
{
    return QStringLiteral("O ARQUIVO DE BACKUP ESTÁ INCOMPLETO: ELE TERMINA ANTES DO FIM DA CÓPIA "
                          "(UM BACKUP INTERROMPIDO OU UM ARQUIVO COPIADO PELA METADE).");
}

QString MotivoErroBanco(const db::Error& erro)
{
    // This test runs first, so a cut-short file is reported as incomplete even when the same error
    // also carries a corruption code.
    if (erro.has(isc_gbak_unexp_eof))
        return MotivoBackupIncompleto();
    if (algum(erro, {isc_gbak_missing_bkup_desc, isc_gbak_bkup_corrupt, isc_gbak_unk_rec_type, isc_gbak_exp_data_type,
                     isc_gbak_invalid_metadata, isc_gbak_invalid_data}))
        return QStringLiteral("O ARQUIVO NÃO É UM ARQUIVO DE BACKUP DO FIREBIRD, OU ESTÁ DANIFICADO.");
    if (algum(erro, {isc_gbak_inv_bkup_ver, isc_gbak_inv_bkup_ver2}))
        return QStringLiteral("O ARQUIVO DE BACKUP FOI FEITO POR UMA VERSÃO DO FIREBIRD MAIS NOVA QUE A INSTALADA.");
    // A full disk is tested before the open, read and write codes, so a write that failed for lack
    // of space is reported as a full disk.
    if (erro.osError() == ENOSPC)
        return QStringLiteral("NÃO HÁ ESPAÇO LIVRE NO DISCO.");
    if (algum(erro, {isc_gbak_open_bkup_error, isc_gbak_read_error}))
        return QStringLiteral("NÃO FOI POSSÍVEL ABRIR OU LER O ARQUIVO DE BACKUP.");
    if (erro.has(isc_gbak_write_error))
        return QStringLiteral("NÃO FOI POSSÍVEL GRAVAR O ARQUIVO DE BACKUP.");
    // The database itself was shut down (by its administrator, or a restore that did not finish),
    // not the connection lost.
    if (erro.has(isc_shutdown) && !erro.has(isc_att_shutdown))
        return QStringLiteral("O BANCO DE DADOS ESTÁ DESLIGADO (SHUTDOWN) E NÃO ACEITA CONEXÕES.");
    return MotivoFalhaConexao(erro);
}

QString LinhaMensagemFirebird(const QString& texto)
{
    // simplified() folds Firebird's multi-line text into one line with single spaces between
    // words.
    return QStringLiteral("MENSAGEM DO FIREBIRD: ") + texto.simplified();
}
