/*
 * Fixes the history window to generated submissions, with their window title and the
 * exported-protocol title.
 */
#pragma once

#include "submission/FrmConsultaRemessa.h"
#include "submission/ProtocoloRemessa.h"

// The submissions generated here ("E").
class TFrmRemessaGerada : public TFrmConsultaRemessa
{
    Q_OBJECT
public:
    explicit TFrmRemessaGerada(TDMQIRO01& dm, QWidget* parent = nullptr)
        : TFrmConsultaRemessa(dm, TipoRemessa::Gerada, QStringLiteral("Consulta - Remessas Geradas"),
                              protocolo::TituloExportados(), parent)
    {
    }
};
