/*
 * Sets both Qt Quick atlas dimensions to 256 unless the environment already names them.
 */
#include "TextureAtlasSize.h"

#include <QByteArray>
#include <QtGlobal>

void limitTextureAtlasSize()
{
    for (const char* variable : {"QSG_ATLAS_WIDTH", "QSG_ATLAS_HEIGHT"}) {
        if (!qEnvironmentVariableIsSet(variable)) {
            qputenv(variable, QByteArrayLiteral("256"));
        }
    }
}
