#include "platform/ui/HandlerGuard.h"

#include "platform/core/Exception.h"
#include "platform/ui/DialogService.h"

void Guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const EAbort &) {
        // The silent abort: the operation was cancelled on purpose.
    } catch (const Exception &e) {
        Dialogs().ShowException(e.Message());
    } catch (const std::exception &e) {
        Dialogs().ShowException(QString::fromUtf8(e.what()));
    }
}
