/*
 * Fixes the history window to received submissions, with their window title and the
 * imported-protocol title.
 */
#pragma once

#include "submission/FrmConsultaRemessa.h"
#include "submission/ProtocoloRemessa.h"

// The submissions imported from production files ("I").
class TFrmRemessaRecebida : public TFrmConsultaRemessa
{
    Q_OBJECT
public:
    explicit TFrmRemessaRecebida(TDMQIRO01& dm, QWidget* parent = nullptr)
        : TFrmConsultaRemessa(dm, TipoRemessa::Recebida, QStringLiteral("Consulta - Remessas Recebidas"),
                              protocolo::TituloImportados(), parent)
    {
    }
};
