#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

namespace lv::db {
class Connection;
class Recordset;
struct Sql;
} // namespace lv::db

// Steps of the grid and combo helpers of Pelk, without widgets.
namespace lv::grid {

// Flex grid column alignments by the grid's own numbers.
enum class FlexAlignment { LeftCenter = 1, CenterCenter = 4, RightCenter = 7 };

// The columns a per-cell setting goes to: every column for 0 or less,
// otherwise that one.
std::vector<int> cellColumns(int column, int columnCount);

// What a column-definition string does to a grid: one header row of the
// non-blank captions, each followed by a tab, and per such segment (by its
// number, blanks included) a width and perhaps an alignment.
struct ColumnLayout {
    int column = 0;
    qint32 widthTwips = 0;
    std::optional<FlexAlignment> alignment;  // absent: left as it was
};
struct HeaderPlan {
    QString headerRow;
    std::vector<ColumnLayout> columns;
    // The first captioned segment without width and alignment: an error
    // once the row and the columns before it are set.
    std::optional<int> shortSegment;
};
HeaderPlan headerPlan(const QString& definitions);

// A grid's failure to its caller.
[[noreturn]] void raiseShortSegment(int segment);

} // namespace lv::grid

namespace lv::combo {

// Where the distinct values go: the combo, reached through a guarded
// pointer by the caller (the event pass may close its window).
struct ComboTarget {
    std::function<bool()> alive;
    std::function<void()> clearAndRepaint;
    std::function<void(const QString&)> addItem;
};

// The field names of a field list ("Codigo" or "Codigo, Descricao"),
// trimmed. Raises lv::RaisedError 5 for a name that is no plain identifier:
// these are program text and never reach a statement unchecked.
QStringList fieldNames(const QString& fields);
void checkTableName(const QString& table);

// "Select Distinct <fields> from <table> With (NoLock) <where><union> order
// by <fields>".
db::Sql distinctSelect(const QStringList& fields, const QString& table, const db::Sql& where, const db::Sql& unionClause);

// The item of one record: the first field's text, " - " and the second's
// for two fields; nullopt when the first is null or there are more than two.
std::optional<QString> itemOf(const db::Recordset& record, int fieldCount);

// Pelk.Carregar_CMB without the widget.
void loadDistinct(const ComboTarget& combo, const QString& strCampo, const QString& strTabela,
                  db::Connection& connection, const db::Sql& where, const db::Sql& unionClause);

// The screen's font families; the window layer installs where they come
// from (nothing installed: none).
void setScreenFontSource(std::function<QStringList()> source);
QStringList screenFontFamilies();

} // namespace lv::combo
