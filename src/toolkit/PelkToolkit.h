#pragma once

#include "toolkit/InOut.h"
#include "toolkit/TypedInput.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <random>

namespace lv {

// The shared-helper part of the utility class Pelk. The one Pelk instance is
// assembled from a part per subsystem by inheritance; this part never reaches
// for the assembled instance, so it needs nothing above the toolkit.
class PelkToolkit {
public:
    PelkToolkit();

    // Typed-input normalisers. A window calls them when a box loses the focus
    // and writes the result back into the box.

    // The value with 1 to 10 decimals; a value that is no number becomes 0,
    // also in the caller's variable.
    QString Formata_Texto_Valor(InOut<QVariant> VarTexto, qint32 lngCasaDecimais,
                                bool blnComSeparaMilhares) const;

    // A typed date as "dd-mm-yyyy". A date that does not exist empties the
    // box, says so and puts the focus back into the box. `TextBox` is any box
    // with text(), setText() and setFocus().
    template <class TextBox>
    QString Formata_Texto_Data(TextBox& TXTtext) const
    {
        const typed::TypedDate date = typedDate(TXTtext.text());
        if (date.invalid) {
            TXTtext.setText(QString());
            reportInvalidDate();
            TXTtext.setFocus();
        }
        return date.text;
    }

    // HH:mm:ss (the caller's text is trimmed) or HH:mm (a text ending in "60"
    // is rolled over into the next hour, also in the caller's variable).
    QString FormataHora(InOut<QString> strHoraNaoFormatada, bool blnComSegundos) const;
    qint32 ConverteHora_Minutos(const QString& strHora) const;
    // Blank parts take today's, written back; always a date.
    QDate Data_Defeito_qdat(InOut<QString> strDia, InOut<QString> strMes, InOut<QString> strAno) const;
    QString ValidarGData(const QString& strGData, qint16 intDiasParaCorreccao) const;
    QString FormataDataSys_Hora(const QDateTime& strDataSys) const;

protected:
    // Seeded from the clock when the instance is made, so random colours
    // differ from run to run.
    std::mt19937 m_random;

private:
    static typed::TypedDate typedDate(const QString& typed);
    static void reportInvalidDate();
};

} // namespace lv
