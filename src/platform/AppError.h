#pragma once

#include <QString>
#include <stdexcept>

// A failure that ends the current command and reaches the user through the
// error box. The message is kept as UTF-8 in what().
class AppError : public std::runtime_error
{
public:
    explicit AppError(const QString &message);

    QString message() const;
};
