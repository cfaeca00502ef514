#include "toolkit/QDiv.h"

#include "ciphers/Novo.h"
#include "platform/Clock.h"
#include "platform/MessageSink.h"
#include "platform/Settings.h"
#include "toolkit/DateText.h"
#include "toolkit/KeylessTransform.h"
#include "toolkit/NumberFormat.h"
#include "toolkit/RaisedError.h"
#include "toolkit/Separators.h"
#include "toolkit/TextTools.h"
#include "toolkit/WindowRules.h"

#include <QCoreApplication>

#include <algorithm>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

QString undefinedName(qint16 index)
{
    return QString::number(index) + u" - Não Defenido"_s;
}

} // namespace

QDiv::QDiv()
{
    for (int month = 1; month <= 12; ++month)
        m_monthNames.append(*lv::dates::monthName(month, true));
}

lv::Money QDiv::Arredonda(lv::Money Num, qint16 NumCasas, lv::InOut<qint16> Comp) const
{
    if (*Comp == 0)
        *Comp = 12;
    if (NumCasas < 0 || NumCasas > 4) {
        lv::msgBox(u"O Número de casas Decimais tem que ser  entre (0 e 4)"_s);
        return {};
    }
    const std::optional<lv::Money> rounded = lv::roundHalfAwayFromZero(Num, NumCasas);
    if (!rounded)
        throw lv::RaisedError::overflow();
    return *rounded;
}

QVariant QDiv::ArredondaDez(lv::Money Numero, qint16 UpDown) const
{
    const std::optional<lv::Money> tens = lv::numfmt::roundToTens(Numero, UpDown >= 1);
    if (!tens)
        throw lv::RaisedError::overflow();
    return QVariant::fromValue(*tens);
}

qint16 QDiv::BinToDec(const QString& Binario) const
{
    const std::optional<qint16> value = lv::keyless::fromBits(Binario);
    if (!value)
        throw lv::RaisedError::overflow();
    return *value;
}

QString QDiv::DecToBin(lv::InOut<qint16> Num) const
{
    const QString bits = lv::keyless::toBits(*Num);
    if (*Num > 0)
        *Num = 0; // the conversion halves the caller's number down to nothing
    return bits;
}

QString QDiv::InverteBin(const QString& Bin) const
{
    return lv::keyless::invertBits(Bin);
}

QString QDiv::GData(const QString& mdata) const
{
    return lv::dates::toShown(mdata);
}

QString QDiv::PData(const QString& mdata) const
{
    return lv::dates::toStored(mdata);
}

void QDiv::GetArg(const QString& MCommand, QStringList& Argv, qint16& Argc) const
{
    Argv = lv::text::splitCommand(MCommand);
    Argc = static_cast<qint16>(Argv.size() - 1);
}

qint32 QDiv::DataToMinutes(const QVariant& mdata) const
{
    const std::optional<qint32> minutes = lv::dates::minutesOfDay(mdata);
    if (!minutes)
        throw lv::RaisedError::typeMismatch();
    return *minutes;
}

QString QDiv::Zerar(const QString& Texto, lv::InOut<qint16> Nchar, lv::InOut<QString> Caracter,
                    bool blnZerarEsquerda) const
{
    if (Caracter->isEmpty())
        *Caracter = u"0"_s;
    const qsizetype length = lv::text::trimBlanks(Texto).size();
    if (*Nchar < length)
        *Nchar = static_cast<qint16>(std::min<qsizetype>(length, 32767));
    return lv::text::padTo(Texto, *Nchar, Caracter->at(0), blnZerarEsquerda);
}

QString QDiv::Encrypt(const QString& Frase) const
{
    return lv::keyless::transform(Frase);
}

QString QDiv::Decrypt(const QString& Frase) const
{
    return lv::keyless::transform(Frase);
}

QString QDiv::FDNum(lv::Money Numero, lv::InOut<qint32> NumDec, lv::InOut<qint16> Align,
                    lv::InOut<qint16> MCompRet, lv::InOut<QString> SMil, lv::InOut<QString> sdec) const
{
    if (lv::text::trimBlanks(*SMil).isEmpty())
        *SMil = gstrSepMilhares;
    if (lv::text::trimBlanks(*sdec).isEmpty())
        *sdec = gstrSepDecimal;
    if (*Align == 0)
        *Align = 1;
    if (*MCompRet == 0)
        *MCompRet = 3;
    *NumDec = std::clamp(*NumDec, 0, 6);
    if (sdec->isEmpty())
        *sdec = u"."_s;
    return lv::numfmt::fixedWidthNumber(Numero, *NumDec, *Align, *MCompRet, *SMil, *sdec);
}

QString QDiv::XX_Segura_FDNum(const lv::Money& Numero, lv::InOut<qint32> NumDec, qint16 Align,
                              qint16 MCompRet, lv::InOut<QString> SMil, lv::InOut<QString> sdec) const
{
    if (SMil->isEmpty())
        *SMil = u","_s;
    if (sdec->isEmpty())
        *sdec = u"$"_s;
    *NumDec = std::clamp(*NumDec, 0, 4);
    return lv::numfmt::fixedWidthNumber(Numero, *NumDec, Align, MCompRet, *SMil, *sdec);
}

qint16 QDiv::BoolToInt(bool MValor) const
{
    return MValor ? 1 : 0;
}

bool QDiv::IntToBool(qint16 MValor) const
{
    if (MValor == 1)
        return true;
    if (MValor != 0)
        lv::msgBox(u"Esta Função só deve ser utilizada com valores de 1 e 0"_s);
    return false;
}

bool QDiv::StripString(QString SString, QString sChar, QVariantList& ARR) const
{
    ARR = lv::text::splitTrimmed(SString, sChar);
    return true;
}

QString QDiv::StripVBCRLFString(QString xString) const
{
    return lv::text::lineBreaksToBlanks(xString);
}

QString QDiv::Meses(qint16 Index, bool Completo) const
{
    return lv::dates::monthName(Index, Completo).value_or(undefinedName(Index));
}

QString QDiv::Dias(qint16 Index, bool Completo) const
{
    return lv::dates::weekdayName(Index, Completo).value_or(undefinedName(Index));
}

void QDiv::SortArray(QVariantList& aArray, qint32 ordType) const
{
    lv::text::sortVariants(aArray, ordType == 1);
}

QString QDiv::MesesStr(qint16 Mes) const
{
    if (Mes < 1 || Mes > m_monthNames.size())
        throw lv::RaisedError::subscriptOutOfRange();
    return m_monthNames.at(Mes - 1);
}

QString QDiv::CurToSQL(lv::Money curValue) const
{
    return lv::numfmt::sqlLiteral(curValue);
}

bool QDiv::FastStripString(QString StringToStrip, const QString& Character, QVariantList& aReturn) const
{
    aReturn = lv::text::splitSkippingEmpty(StringToStrip, Character);
    return !lv::text::trimBlanks(StringToStrip).isEmpty();
}

QString QDiv::CheckFileName(QString FileName) const
{
    return lv::text::fileNameSafe(std::move(FileName));
}

QVariant QDiv::IsNulo(const QVariant& Value1, const QVariant& Value2) const
{
    // A database null has a type; an empty variant has none and is no null.
    return Value1.isValid() && Value1.isNull() ? Value2 : Value1;
}

QDiv& gQDiv()
{
    // Holds plain values only, so it may outlive the application object.
    static QDiv instance;
    return instance;
}

namespace {

// The helper key lives in the settings store; its default is the key the
// stored texts were always written with.
QString novoKey()
{
    const QString key = lv::settings::get(lv::settings::applicationName(), u"Cifras"_s, u"ChaveNovo"_s,
                                          lv::ciphers::novoDefaultKey());
    if (key.isEmpty())
        throw lv::RaisedError(5, u"A chave de cifra das configurações está vazia."_s);
    return key;
}

} // namespace

QString QDiv::Encrypt_Novo(const QString& Conteudo) const
{
    return lv::ciphers::encryptNovo(Conteudo, novoKey());
}

QString QDiv::Decrypt_Novo(const QString& Conteudo) const
{
    return lv::ciphers::decryptNovo(Conteudo, novoKey());
}

void QDiv::ControlEnter(lv::InOut<qint16> KeyAscii, const QString& Tag, lv::keys::KeyTarget target) const
{
    const lv::keys::FilteredKey key = lv::keys::controlEnter(*KeyAscii, Tag, target);
    *KeyAscii = key.keyAscii;
    if (key.focus == lv::keys::FocusMove::Next)
        EnviaTab();
    else if (key.focus == lv::keys::FocusMove::Previous)
        EnviaShiftTab();
}

void QDiv::EnviaTab() const
{
    lv::keys::moveFocus(lv::keys::FocusMove::Next);
}

void QDiv::EnviaShiftTab() const
{
    lv::keys::moveFocus(lv::keys::FocusMove::Previous);
}

void QDiv::letEventsRun()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void QDiv::Espera(qint16 NSec) const
{
    // A busy wait on purpose: callers rely on no window event running meanwhile.
    const qint64 start = lv::clock::monotonicMs();
    while (!lv::windows::waitIsOver(start, lv::clock::monotonicMs(), NSec))
        std::this_thread::yield();
}

void QDiv::MudaResolucao(qint32, qint32) const
{
}

QString QDiv::qselChave(const QString& Chave, const QString& Lista) const
{
    return lv::windows::descriptionOfKey(Chave, Lista);
}

QString QDiv::BrowseForOutLookContacts(bool) const
{
    return {};
}
