/*
 * Swaps the one Qt translator that belongs to the application. The previous one is found among the
 * application's children by its object name and deleted before the next is loaded.
 */
#include "ToolkitTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tw {

namespace {
const QString TranslatorName = QStringLiteral("tiltwriter-toolkit-translation");
}

bool UseToolkitTranslation(const std::string &language) {
    QCoreApplication *app = QCoreApplication::instance();
    if (app == nullptr) return false;
    // The translator lives as long as the application, as its child.
    delete app->findChild<QTranslator *>(TranslatorName, Qt::FindDirectChildrenOnly);
    // Tested only after the old translator is gone, so an empty language still removes the
    // previous catalogue.
    if (language.empty()) return false;
    auto *translator = new QTranslator(app);
    translator->setObjectName(TranslatorName);
    if (!translator->load(QStringLiteral("qtbase_") + QString::fromStdString(language),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace tw
