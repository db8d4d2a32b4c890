#include "DarwinFilePicker.h"

#include <QFuture>
#include <QPromise>
#include <QQuickItem>
#include <QQuickWindow>
#include <qcoro/qcorofuture.h>

#import <UIKit/UIKit.h>
#import <UniformTypeIdentifiers/UniformTypeIdentifiers.h>
#include <memory>

namespace {
UIViewController* presenterFor(QObject* screen)
{
    auto* item = qobject_cast<QQuickItem*>(screen);
    if (!item || !item->window()) {
        return nil;
    }
    // A QWindow's id on iOS is its UIView.
    UIView* view = (__bridge UIView*)reinterpret_cast<void*>(item->window()->winId());
    UIViewController* presenter = view.window.rootViewController;
    while (presenter.presentedViewController) {
        presenter = presenter.presentedViewController;
    }
    return presenter;
}
} // namespace

// Answers once, on the main thread.
@interface ZelvoraDocumentPickerDelegate : NSObject <UIDocumentPickerDelegate>
@property(nonatomic, copy) void (^answer)(NSArray<NSURL*>* urls);
@end

@implementation ZelvoraDocumentPickerDelegate
- (void)documentPicker:(UIDocumentPickerViewController*)controller
    didPickDocumentsAtURLs:(NSArray<NSURL*>*)urls
{
    [self answerWith:urls];
}

- (void)documentPickerWasCancelled:(UIDocumentPickerViewController*)controller
{
    [self answerWith:@[]];
}

- (void)answerWith:(NSArray<NSURL*>*)urls
{
    if (self.answer) {
        self.answer(urls);
        self.answer = nil;
    }
}
@end

QCoro::Task<FilePick> DarwinFilePicker::pickFile(QObject* screen)
{
    UIViewController* presenter = presenterFor(screen);
    if (!presenter) {
        co_return FilePick{FilePick::Unsupported, {}, QStringLiteral("no window to present in")};
    }
    // Filled by the delegate; the coroutine awaiting its future resumes on the GUI thread.
    const auto answer = std::make_shared<QPromise<FilePick>>();
    answer->start();
    const QFuture<FilePick> picked = answer->future();
    // The picker holds its delegate weakly; this frame keeps it until the answer.
    ZelvoraDocumentPickerDelegate* delegate = [[ZelvoraDocumentPickerDelegate alloc] init];
    delegate.answer = ^(NSArray<NSURL*>* urls) {
      FilePick pick;
      for (NSURL* url in urls) {
          pick.files.append(
              {QString::fromNSString(url.lastPathComponent), QString::fromNSString(url.path)});
      }
      pick.status = pick.files.isEmpty() ? FilePick::Cancelled : FilePick::Picked;
      answer->addResult(pick);
      answer->finish();
    };
    UIDocumentPickerViewController* picker =
        [[UIDocumentPickerViewController alloc] initForOpeningContentTypes:@[ UTTypeData ]
                                                                    asCopy:YES];
    picker.delegate = delegate;
    picker.allowsMultipleSelection = NO;
    [presenter presentViewController:picker animated:YES completion:nil];
    const FilePick pick = co_await picked;
    delegate.answer = nil;
    co_return pick;
}
