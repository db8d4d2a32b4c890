// The desktop upload of a 100 MB meter data file through the reference service's upload route,
// streamed from disk (ServiceHttp::postStream), next to curl sending the same file to the same
// route as its floor, and how much the process's peak memory grew while uploading. Figures
// only, no thresholds.
#include "BenchTiming.h"
#include "UploadBench.h"
#include "common/SystemClock.h"
#include "fixtures/DemoAccounts.h"
#include "fixtures/ReferenceService.h"
#include "service/ServiceHttp.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTemporaryDir>
#include <qcoro/qcorotask.h>

#include <cstdio>

namespace {
// 100 MiB, which writeRandomFile writes as exactly 100 blocks of 1 MiB; printUploadFigure divides
// by 1024 * 1024 again, so the figure reads 100 MB.
constexpr qint64 fileBytes = 100 * 1024 * 1024;
// Each timing is the fastest of three runs, and the summed progress count is divided by this to
// give a per-upload number.
constexpr int runs = 3;

// QCoro::waitFor blocks until the coroutine finishes, so fastestMs times one whole upload. Every
// progress callback adds to the caller's counter, which keeps counting across all runs. Success
// needs both HTTP 200 and a body that contains the bSuccess flag set to true.
bool uploadOnce(ServiceHttp& http, const QUrl& url, const QString& path, int* progressCalls)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const HttpResponse response = QCoro::waitFor(
        http.postStream(url, &file, [progressCalls](qint64, qint64) { ++*progressCalls; }));
    return response.status == 200 && response.body.contains("\"bSuccess\":true");
}

// curl sends the body to /dev/null and prints only the status code, so its standard output is
// exactly "200" on success. The "@" makes --data-binary read the file from disk. The wait allows
// up to ten minutes.
bool curlOnce(const QUrl& url, const QString& path)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"),
               {QStringLiteral("-sS"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                QStringLiteral("-w"), QStringLiteral("%{http_code}"), QStringLiteral("-H"),
                QStringLiteral("Content-Type: application/octet-stream"),
                QStringLiteral("--data-binary"), QLatin1Char('@') + path,
                QString::fromUtf8(url.toEncoded())});
    return curl.waitForFinished(600000) && curl.readAllStandardOutput() == "200";
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    ReferenceService service;
    QTemporaryDir local;
    const QString path = local.filePath(QStringLiteral("Zaehler.csv"));
    if (!service.isRunning() || !writeRandomFile(path, fileBytes)) {
        std::fprintf(stderr, "bench_http_upload: %s\n", qPrintable(service.errorString()));
        return 1;
    }
    // The account name and password are percent-encoded into the path, so a '/' or '?' in them
    // cannot change the route.
    const QUrl url = QUrl::fromEncoded(
        service.baseUrl().toEncoded() + "/vBox/Upload/" +
        QUrl::toPercentEncoding(QString::fromUtf8(DemoAccounts::dataPointUser)) + '/' +
        QUrl::toPercentEncoding(QString::fromUtf8(DemoAccounts::dataPointPassword)));
    QNetworkAccessManager network;
    SystemClock clock;
    ServiceSettings settings;
    ServiceHttp http(network, settings, clock);

    bool ok = true;
    int progressCalls = 0;
    // ru_maxrss only ever rises, so the difference is how far the HTTP uploads pushed the peak
    // above what setup had already reached. curl runs in its own process afterwards and adds
    // nothing to it.
    const long peakBefore = peakResidentKb();
    const double uploadMs =
        fastestMs(runs, [&] { ok = uploadOnce(http, url, path, &progressCalls) && ok; });
    const long peakGrowthKb = peakResidentKb() - peakBefore;
    const double curlMs = fastestMs(runs, [&] { ok = curlOnce(url, path) && ok; });
    if (!ok) {
        std::fprintf(stderr, "bench_http_upload: an upload failed\n");
        return 1;
    }

    printUploadFigure({"HTTP upload of 100 MB", "curl", "peak memory (VmHWM)",
                       "curl of the same file to the same route of the reference service",
                       fileBytes, uploadMs, curlMs, peakGrowthKb, progressCalls / runs});
    return 0;
}
