#include "ViewLoading.h"

#include "app/SnippetLoading.h"

QString Fixture::loadFailure(CodeView &view, const QString &path)
{
    return showSnippetFile(view, path).value_or(QString());
}
