#pragma once

#include <QString>

namespace lv::db {

// A database failure as the windows report it: a number and a description.
struct DbError {
    int number = 0;
    QString description;

    bool isError() const { return number != 0 || !description.isEmpty(); }
};

} // namespace lv::db
