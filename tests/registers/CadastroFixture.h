#pragma once

#include "ui/FrmErros.h"
#include "rules/UFuncoes.h"
#include "support/DataModuleTest.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Fresh databases with a data module connected to them and a small reference fixture: two
// municipalities and one postal code of the first.
class CadastroTest : public DataModuleTest
{
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        if (HasFatalFailure())
            return;
        dm.DataConexao = QDate(2024, 5, 10);
        db::Connection& tabs = dm.QIRO01TABS();
        tabs.execute("INSERT INTO TB_MUNICIPIO (CO_MUNICIPIO, NO_MUNICIPIO, SG_UF) VALUES ('355030', 'SAO PAULO', 'SP')");
        tabs.execute("INSERT INTO TB_MUNICIPIO (CO_MUNICIPIO, NO_MUNICIPIO, SG_UF) VALUES ('330455', 'RIO DE JANEIRO', 'RJ')");
        tabs.execute("INSERT INTO TB_CEP (CO_CEP, CO_MUNICIPIO, SG_UF) VALUES ('01001000', '355030', 'SP')");
        tabs.transaction().commit();

        // Every error-list window is read and closed, so that no test waits on one.
        vigia_.setInterval(10);
        QObject::connect(&vigia_, &QTimer::timeout, [this] {
            auto* janela = qobject_cast<TFrmErros*>(QApplication::activeModalWidget());
            if (!janela)
                return;
            for (int i = 0; i < janela->LstErros->count(); ++i)
                erros << janela->LstErros->item(i)->text();
            janela->BtnRetornar->click();
        });
        vigia_.start();
    }

    // A stored patient, committed.
    void paciente(const QString& prontuario, const QString& nome, const QString& qev = {},
                  const QDate& nascimento = QDate(1980, 1, 15), const QString& sexo = "F", const QString& cep = "01001000")
    {
        dm.QIRO01().execute("INSERT INTO TB_PACIENTE (NU_PRONTUARIO, NU_QEV, NO_PACIENTE, DT_NASCIMENTO, TP_SEXO, CO_CEP,"
                            " DS_LOGRADOURO, CO_MUNICIPIO, SG_UF) VALUES (:P, :Q, :N, :D, :S, :C, 'RUA A', '355030', 'SP')",
                            {{"P", prontuario}, {"Q", db::Value::textOrNull(qev)}, {"N", nome}, {"D", nascimento},
                             {"S", sexo}, {"C", cep}});
        dm.QIRO01().transaction().commitRetaining();
    }

    // A stored care record, committed; answers its key.
    int atendimento(const QString& cmpt, const QString& tipo, const QString& modalidade = {},
                    const QString& prontuario = {}, const QString& status = "0")
    {
        const int sq = ++ultimoAtendimento_;
        dm.QIRO01().execute("INSERT INTO TB_ATENDIMENTO (SQ_ATENDIMENTO, DT_CMPT, TP_ATENDIMENTO, CO_PROCEDIMENTO,"
                            " NU_PRONTUARIO, CO_MODALIDADE, TP_INFORMACAO, TP_ZYV, QT_ATENDIMENTO, ST_ATENDIMENTO)"
                            " VALUES (:SQ, :CMPT, :TIPO, '0301010072', :PRONT, :MOD, 'D', 'S', 1, :ST)",
                            {{"SQ", sq}, {"CMPT", cmpt}, {"TIPO", tipo}, {"PRONT", db::Value::textOrNull(prontuario)},
                             {"MOD", db::Value::textOrNull(modalidade)}, {"ST", status}});
        dm.QIRO01().transaction().commitRetaining();
        return sq;
    }

    qint64 contar(const QString& sql, const db::Params& params = {})
    {
        return dm.QIRO01().selectValue(sql, params).toInt();
    }

    // Puts the focus in a field as the Tab key would (a masked field then starts at its first blank).
    static void entrar(QWidget* campo) { campo->setFocus(Qt::TabFocusReason); }

    // Runs `acao` and answers the texts of the error-list window it opened, or an empty list.
    QStringList errosMostrados(const std::function<void()>& acao)
    {
        erros.clear();
        acao();
        return erros;
    }

    UFuncoes::Consultas consultas{dm.QIRO01TABS(), dm.QIRO01()};
    QStringList erros; // of every error-list window shown

private:
    QTimer vigia_;
    int ultimoAtendimento_ = 0;
};
