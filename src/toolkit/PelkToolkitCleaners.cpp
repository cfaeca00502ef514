/*
 * Implements the code and text cleaners of PelkToolkit, mostly as short forwarders to the
 * cleaners:: helpers. Most members check for a blank input first. On a blank input most return
 * empty text, but Zerar_Produto_str and Nome_do_Ficheiro_str hand the input back unchanged. The
 * Zerar members read the session's ParametrosGerais flags on every call, so their padding follows
 * the current settings. A few members also write a cleaned value back into the caller's variable
 * through InOut.
 */
#include "toolkit/PelkToolkit.h"

#include "toolkit/RaisedError.h"
#include "toolkit/SessionState.h"
#include "toolkit/TextCleaners.h"
#include "toolkit/TextTools.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace lv {
namespace {

// Pad widths handed to padCode for client, product and supplier codes when the matching session
// flag is on.
constexpr int ClientWidth = 10;
constexpr int ProductWidth = 15;
constexpr int SupplierWidth = 10;

} // namespace

QString PelkToolkit::Zerar_Cliente_str(const QString& strCodigoCliente) const
{
    if (cleaners::isBlank(strCodigoCliente))
        return {};
    // Padding is asked for only when the flag is exactly 1; any other value passes false to
    // padCode.
    return cleaners::padCode(strCodigoCliente, ParametrosGerais().gintZerarClientes == 1, ClientWidth);
}

QString PelkToolkit::Zerar_Produto_str(const QString& strCodigoProduto) const
{
    // Unlike the client and supplier codes, a blank product code comes back unchanged, so "  "
    // returns "  " and not empty text.
    if (cleaners::isBlank(strCodigoProduto))
        return strCodigoProduto;
    return cleaners::padCode(strCodigoProduto, ParametrosGerais().gintZerarProduto == 1, ProductWidth);
}

QString PelkToolkit::Zerar_Fornece_str(const QString& strCodigoFornece) const
{
    if (cleaners::isBlank(strCodigoFornece))
        return {};
    return cleaners::padCode(strCodigoFornece, ParametrosGerais().gintZerarFornece == 1, SupplierWidth);
}

QString PelkToolkit::Tirar_Espacos_str(const QString& strString, const QString& strTipoEspaco) const
{
    return cleaners::isBlank(strString) ? QString() : cleaners::dropCharacter(strString, strTipoEspaco);
}

QString PelkToolkit::Tirar_Letras_e_Substituir_str(const QString& strString, const QString& strTipoCaracter,
                                                   const QString& strTipoCaracterSubstituir) const
{
    if (cleaners::isBlank(strString))
        return {};
    return cleaners::replaceCharacter(strString, strTipoCaracter, strTipoCaracterSubstituir);
}

QString PelkToolkit::Tirar_Zeros_Esquerda_str(const QString& strString, const QString& strTipoCaracter) const
{
    return cleaners::isBlank(strString) ? QString() : cleaners::dropLeading(strString, strTipoCaracter);
}

QString PelkToolkit::Tirar_Palavras_str(const QString& strString, InOut<QString> strPalavra,
                                        const QString& strPalavraSubstituta) const
{
    *strPalavra = strPalavra->toUpper();
    // The word was already upper-cased above, so the caller's variable changes even when the text
    // is blank and the result is empty.
    if (cleaners::isBlank(strString))
        return {};
    return cleaners::replaceWord(strString, *strPalavra, strPalavraSubstituta);
}

QString PelkToolkit::TiraPontos(const QString& strContaCP) const
{
    if (cleaners::isBlank(strContaCP))
        return {};
    // Trims first, then drops every '.', so " 12.3.4 " becomes "1234".
    return text::trimBlanks(strContaCP).remove(u'.');
}

QString PelkToolkit::Tira_Enter_Texto_str(const QString& strTexto) const
{
    return cleaners::lineBreaksToSingleBlanks(strTexto);
}

QString PelkToolkit::Tira_Letras_dos_Numeros(const QString& strConteudo) const
{
    return cleaners::digitsOnly(strConteudo);
}

QString PelkToolkit::Tira_Primeiras_DUAS_Letras(InOut<QString> strConteudo) const
{
    *strConteudo = text::trimBlanks(*strConteudo);
    // The trimmed text has already been written back. When the first two characters pass
    // isTwoCharacterNumber the result is empty; otherwise they are cut off, so "AB123" gives
    // "123". A text shorter than two characters is tested whole.
    if (cleaners::isTwoCharacterNumber(QStringView(*strConteudo).left(2)))
        return {};
    return strConteudo->mid(2);
}

qint32 PelkToolkit::ContaLetras_lng(const QString& strTexto, InOut<QString> strLetra_a_Contar) const
{
    // A blank letter returns 0 before the upper-casing, so the caller's variable stays as it was.
    if (cleaners::isBlank(*strLetra_a_Contar))
        return 0;
    *strLetra_a_Contar = strLetra_a_Contar->toUpper();
    const qsizetype count = cleaners::countLetter(strTexto, *strLetra_a_Contar);
    // Clamps the count to the qint32 maximum so that a very long text cannot wrap into a negative
    // result.
    return static_cast<qint32>(std::min<qsizetype>(count, std::numeric_limits<qint32>::max()));
}

QString PelkToolkit::Inverte_Texto(const QString& strTexto) const { return cleaners::reversed(strTexto); }

QString PelkToolkit::TiraAcentos(InOut<QString> strTexto) const
{
    *strTexto = cleaners::plainCharacters(*strTexto);
    return *strTexto;
}

QString PelkToolkit::FormatValores_str(double dblValor, qint16 lngDecimais, const QString& strSeparador_Decimas,
                                       const QString& strSeparador_Grupos) const
{
    return cleaners::formatValue(dblValor, lngDecimais, strSeparador_Decimas, strSeparador_Grupos);
}

bool PelkToolkit::Cria_Directorio(const QString& strCaminho_Directorio) const
{
    return cleaners::createFolder(strCaminho_Directorio);
}

QString PelkToolkit::Nome_do_Ficheiro_str(const QString& strCaminhoCompleto) const
{
    // Always splits at "\\", with no separator argument, and a blank path comes back as it was.
    if (cleaners::isBlank(strCaminhoCompleto))
        return strCaminhoCompleto;
    return cleaners::afterLastSeparator(strCaminhoCompleto, u"\\");
}

QString PelkToolkit::Directorio_Actual(const QString& strCaminho_Completo, const QString& strSeparador_) const
{
    if (cleaners::isBlank(strCaminho_Completo))
        return {};
    // The text after the last separator; Directorio_Completo below keeps the part up to it
    // instead.
    return cleaners::afterLastSeparator(strCaminho_Completo, strSeparador_);
}

QString PelkToolkit::Directorio_Completo(const QString& strCaminho_Completo, const QString& strSeparador_) const
{
    if (cleaners::isBlank(strCaminho_Completo))
        return {};
    return cleaners::upToLastSeparator(strCaminho_Completo, strSeparador_);
}

QString PelkToolkit::Descricao_Lista(const QString& qselLista, const QString& strChave) const
{
    return cleaners::descriptionOf(qselLista, strChave);
}

QVariant PelkToolkit::Conversor_Div(const QVariant& varValor, const QString& strEquivalenciaRetorno,
                                    bool blnRetornaValor) const
{
    // Starts from a zero Decimal, so an invalid or null variant counts as 0. Only a value that is
    // present but unreadable as a number leaves the optional empty and raises the type mismatch.
    std::optional<Decimal> value = Decimal{};
    if (varValor.isValid() && !varValor.isNull())
        value = decimal::fromVariant(varValor);
    if (!value)
        throw RaisedError::typeMismatch();
    const std::optional<QString> result = cleaners::convertByList(*value, strEquivalenciaRetorno);
    // The list lookup above still runs, but with blnRetornaValor its result is ignored and the
    // 16-bit zero comes back whatever matched.
    if (blnRetornaValor)
        return QVariant::fromValue(qint16(0));
    return result ? QVariant(*result) : QVariant();
}

} // namespace lv
