#include "app/SnippetLoading.h"

#include "codeview/CodeView.h"
#include "document/SnippetFile.h"

#include <utility>

Failure showSnippetFile(CodeView &view, const QString &path)
{
    SnippetFile file = loadSnippetFile(path);
    if (file.replacesShown)
        view.showSnippet(std::move(file.bytes));
    return file.failure;
}
