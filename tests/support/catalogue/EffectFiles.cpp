#include "EffectFiles.h"

#include "Fixture.h"
#include "catalogue/EffectCatalogue.h"
#include "text/CodePage.h"

bool Fixture::writeSnippets()
{
    for (const EffectEntry &effect : EffectCatalogue::entries()) {
        if (!writeFile(QString::fromUtf8(effect.snippetFile),
                       *CodePage::encode(QString::fromUtf8(effect.title), CodePage::Gbk) + "\r\nentry "
                           + QByteArray::number(effect.number) + "\r\n"))
            return false;
    }
    return true;
}

bool Fixture::writeExplanations()
{
    for (const EffectEntry &effect : EffectCatalogue::entries()) {
        if (!writeFile(QString::fromUtf8(effect.explanationFile),
                       "explanation " + QByteArray::number(effect.number) + "\r\n"))
            return false;
    }
    return true;
}
