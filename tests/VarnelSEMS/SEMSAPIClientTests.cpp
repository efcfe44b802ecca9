#include <VarnelSEMS/SEMSAPIClient.h>

#include "../Support/EventLoop.h"
#include "../Support/HandTurnedTime.h"
#include "RecordingHTTPSession.h"

#include <VarnelSEMS/WebURL.h>

#include <QLoggingCategory>

#include <gmock/gmock.h>

namespace Varnel {
namespace {

using namespace Qt::StringLiterals;
using Testing::await;
using Testing::reply;
using Testing::spelled;

constexpr char anonymous[] = R"({"uid":"","timestamp":0,"token":"","client":"web","version":"v2.0.4","language":"en"})";

class SEMSAPIClientTest : public testing::Test {
protected:
    SEMSAPIClientTest() {
        endpoints.defaultBase = QUrl(u"http://default.test/api/"_s);
        client = makeClient(u"http://home.test/api/"_s);
        for (auto* session : {&tokenSession, &portalSession}) {
            session->token = u"tok"_s;
            session->apiBaseURL = QUrl(u"http://home.test/api/"_s);
        }
        portalSession.authMode = SEMSAuthMode::legacyPortal;
        portalSession.legacyTokenHeader = u"{ready}"_s;
    }
    ~SEMSAPIClientTest() override {
        EXPECT_LE(http.mostInFlight, 1);
        for (const HTTPRequest& request : http.requests) {
            EXPECT_TRUE(request.url.host() == u"home.test" || request.url.host() == u"default.test");
            EXPECT_LE(request.timeout, std::chrono::seconds(12));
        }
    }

    std::shared_ptr<SEMSAPIClient> makeClient(const QString& base) {
        return std::make_shared<SEMSAPIClient>(QUrl(base), http, time, endpoints);
    }

    /// The requests made below a base, each as the method and what follows the base.
    QStringList paths() const { return http.lines().replaceInStrings(u"http://home.test/api/"_s, QString()); }

    Testing::RecordingHTTPSession http;
    Testing::HandTurnedTime time{QDateTime(QDate(2026, 6, 1), QTime(12, 0))};
    SEMSEndpoints endpoints;
    std::shared_ptr<SEMSAPIClient> client;
    SEMSSession tokenSession;
    SEMSSession portalSession;
};

QStringList eachWith(const QString& start, QStringList texts) {
    for (QString& text : texts) {
        text.prepend(start);
    }
    return texts;
}

template <typename T>
std::string errorOf(const Result<T>& result) {
    return result ? "no error" : result.error().localizedDescription().toStdString();
}

TEST_F(SEMSAPIClientTest, SignInTriesBothFamiliesOnEveryBaseAndNamesEveryFailure) {
    http.answer = [](const HTTPRequest& request) -> Result<HTTPResponse> {
        if (request.url.host() == u"default.test") {
            return reply(200, request.url.path().contains(u"v2"_s) ? R"({"data":{},"token":"top"})" : "[]");
        }
        return request.method == "GET" ? failure(URLError{URLError::Code::timedOut, {}}) : reply(500, "oops");
    };
    const auto session = await(client->signIn(u"a@b"_s, u"p&w"_s));
    EXPECT_EQ(errorOf(session),
              "Sign in failed. OpenAPI: SEMS API returned HTTP 500: oops | Portal API: Sign in failed. "
              "http://home.test/api/v2/Common/CrossLogin: SEMS API returned HTTP 500: oops | "
              "http://home.test/api/v1/Common/CrossLogin: SEMS API returned HTTP 500: oops | "
              "http://default.test/api/v2/Common/CrossLogin: Authentication failed. Check account/password and "
              "endpoint region. | http://default.test/api/v1/Common/CrossLogin: Unexpected response from SEMS API.");
    EXPECT_EQ(http.lines(), QStringList({u"POST http://home.test/api/api/v1/OpenApi/GetToken"_s,
                                         u"POST http://home.test/api/api/OpenApi/GetToken"_s,
                                         u"POST http://home.test/api/v2/Common/CrossLogin"_s,
                                         u"POST http://home.test/api/v1/Common/CrossLogin"_s,
                                         u"POST http://default.test/api/v2/Common/CrossLogin"_s,
                                         u"POST http://default.test/api/v1/Common/CrossLogin"_s}));
    EXPECT_EQ(spelled(http.requests.at(1)),
              "Accept: application/json\nContent-Type: application/json\n"
              R"({"account":"a@b","pwd":"p&w","userName":"a@b","username":"a@b","password":"p&w"})");
    EXPECT_EQ(spelled(http.requests.at(2)), QByteArray("Accept: application/json\n"
                                                       "Content-Type: application/x-www-form-urlencoded\n"
                                                       "User-Agent: PVMaster/2.0.4 (iPhone; iOS 11.4.1; Scale/2.00)\n"
                                                       "token: ") +
                                                anonymous + "\naccount=a%40b&pwd=p%26w");
}

TEST_F(SEMSAPIClientTest, TheFirstTokenWins) {
    http.answerOnly(u"/api/OpenApi/GetToken"_s, R"({"data":{"access_token":"t1"}})");
    auto session = await(client->signIn(u"a"_s, u"secret"_s));
    EXPECT_EQ(session.value(),
              (SEMSSession{SEMSAuthMode::openAPI, u"t1"_s, {}, {}, QUrl(u"http://home.test/api/"_s), {}}));
    EXPECT_EQ(http.requests.size(), 2U);

    http.requests.clear();
    http.answer = [](const HTTPRequest& request) {
        return request.url.path().contains(u"OpenApi"_s)
                   ? reply(200, R"({"token":""})")
                   : reply(200, R"({"data":{"token":"t2","uid":"u","ts":17,"region":"eu"},)"
                                R"("api":"http://eu.test/api/v9/","components":{"api":"http://10.0.0.1:82/"}})");
    };
    session = await(client->signIn(u"a"_s, u"secret"_s));
    // "timestamp" is absent in the reply, so the header's own is the one that was read under "ts".
    const QString header = uR"({"uid":"u","timestamp":17,"token":"t2","client":"web","version":"v2.0.4",)"
                           uR"("language":"en","ts":17,"region":"eu"})"_s;
    EXPECT_EQ(session.value(),
              (SEMSSession{SEMSAuthMode::legacyPortal, u"t2"_s, u"u"_s, 17, QUrl(u"http://eu.test/api/"_s), header}));
    EXPECT_EQ(paths(), QStringList({u"POST api/v1/OpenApi/GetToken"_s, u"POST v2/Common/CrossLogin"_s}));
}

TEST_F(SEMSAPIClientTest, StationsAreAskedForInTwoPassesPerFamily) {
    const QStringList tokenPaths{u"api/v1/OpenApi/GetUserPowerStation"_s, u"api/OpenApi/GetUserPowerStation"_s,
                                 u"api/v1/OpenApi/GetPowerStationByUser"_s, u"api/OpenApi/GetPowerStationByUser"_s};
    const QString tail = u"PowerStationMonitor/QueryPowerStationMonitorForApp"_s;
    const QStringList portalPaths{u"v3/PowerStationQuery/QueryPowerStationMonitor"_s, tail, u"v2/"_s + tail,
                                  u"v1/"_s + tail};
    http.answer = [](const HTTPRequest& request) { return reply(request.method == "GET" ? 404 : 500, {}); };
    EXPECT_EQ(errorOf(await(client->fetchPowerStations(tokenSession))), "SEMS API returned HTTP 404.");
    EXPECT_EQ(paths(), eachWith(u"POST "_s, tokenPaths) + eachWith(u"GET "_s, tokenPaths));
    EXPECT_EQ(spelled(http.requests.at(0)), "Accept: application/json\nContent-Type: application/json\nToken: tok\n"
                                            "Authorization: Bearer tok\n"
                                            R"({"searchType":0,"page_index":1,"page_size":50})");
    EXPECT_EQ(spelled(http.requests.at(4)), "Accept: application/json\nToken: tok\nAuthorization: Bearer tok\nno body");

    http.requests.clear();
    EXPECT_EQ(errorOf(await(client->fetchPowerStations(portalSession))), "SEMS API returned HTTP 500.");
    EXPECT_EQ(paths(), eachWith(u"POST "_s, portalPaths + portalPaths));
    EXPECT_EQ(spelled(http.requests.at(0)),
              "Accept: application/json\nContent-Type: application/json\ntoken: {ready}\n"
              "User-Agent: PVMaster/2.0.4 (iPhone; iOS 11.4.1; Scale/2.00)\n"
              R"({"page_size":20,"page_index":1,"powerstation_id":"","orderby":"","powerstation_status":"","key":"",)"
              R"("powerstation_type":""})");
    EXPECT_EQ(http.requests.at(4).body.value(),
              "page_size=20&page_index=1&powerstation_id=&orderby=&powerstation_status=&key=&powerstation_type=");
}

TEST_F(SEMSAPIClientTest, TheFirstAnswerDecidesAboutStations) {
    http.answerOnly(u"/api/OpenApi/GetUserPowerStation"_s,
                    R"([{"powerStationId":"s1","capacity":5},{"powerStationId":"123","capacity":7.5}])");
    EXPECT_EQ(await(client->discoverDefaultPowerStation(tokenSession)).value().id, u"s1"_s);
    EXPECT_EQ(http.requests.size(), 2U);
    const std::pair<std::optional<QString>, double> preferences[] = {
        {std::nullopt, 5}, {u" "_s, 5}, {u" 123 "_s, 7.5}, {u"none"_s, 5}};
    for (const auto& [preferred, size] : preferences) {
        EXPECT_EQ(await(client->fetchSystemSizeKW(tokenSession, preferred)).value(), size);
    }

    http.requests.clear();
    http.answer = [](const HTTPRequest&) { return reply(200, R"({"data":{"list":[]}})"); };
    EXPECT_EQ(errorOf(await(client->discoverDefaultPowerStation(portalSession))),
              "No power station found for this account.");
    EXPECT_EQ(http.requests.size(), 1U);
    EXPECT_EQ(await(client->fetchSystemSizeKW(portalSession, std::nullopt)).value(), std::nullopt);
}

TEST_F(SEMSAPIClientTest, MonitorDetailPathsOfBothFamilies) {
    http.answer = [](const HTTPRequest& request) {
        const bool isForm = request.header("content-type") == "application/x-www-form-urlencoded";
        return reply(isForm ? 401 : 404, {});
    };
    EXPECT_EQ(errorOf(await(client->fetchCurrentPower(tokenSession, u"a&é"_s))), "SEMS API returned HTTP 404.");
    EXPECT_EQ(paths(), QStringList({u"GET api/v1/OpenApi/GetPowerStationMonitorDetail/a&é"_s,
                                    u"GET api/OpenApi/GetPowerStationMonitorDetail/a&é"_s,
                                    u"GET api/v1/OpenApi/GetPowerStationMonitorDetail?id=a%26é"_s,
                                    u"GET api/OpenApi/GetPowerStationMonitorDetail?id=a%26é"_s}));

    http.requests.clear();
    EXPECT_EQ(errorOf(await(client->fetchCurrentPower(portalSession, u"s/1"_s))),
              "Authentication failed. Check account/password and endpoint region.");
    EXPECT_EQ(paths(), QStringList({u"POST v2/PowerStation/GetMonitorDetailByPowerstationId"_s,
                                    u"POST v1/PowerStation/GetMonitorDetailByPowerstationId"_s,
                                    u"POST PowerStation/GetMonitorDetailByPowerstationId"_s,
                                    u"POST v2/PowerStation/GetMonitorDetailByPowerstationId"_s}));
    const QByteArray headers = "token: {ready}\nUser-Agent: PVMaster/2.0.4 (iPhone; iOS 11.4.1; Scale/2.00)\n";
    EXPECT_EQ(spelled(http.requests.at(2)),
              "Accept: application/json\nContent-Type: application/json\n" + headers + R"({"powerStationId":"s/1"})");
    EXPECT_EQ(spelled(http.requests.at(3)),
              "Accept: application/json\nContent-Type: application/x-www-form-urlencoded\n" + headers +
                  "powerStationId=s%2F1");
}

TEST_F(SEMSAPIClientTest, AReadingNeedsPowerAloneAndDiscoversItsStation) {
    http.answer = [](const HTTPRequest& request) {
        if (request.url.path().contains(u"Query"_s)) {
            return reply(200, R"({"data":{"list":[{"powerstation_id":"s1"}]}})");
        }
        return request.url.path().contains(u"Detail"_s)
                   ? reply(200, R"({"pac":1500,"unit":"W"})")
                   : reply(200, R"({"data":[{"d":"05/31/2026","p":9},{"d":"06/01/2026","p":4.5}]})");
    };
    EXPECT_EQ(await(client->fetchCurrentPower(portalSession, QString())).value(),
              (PowerReading{1.5, 4.5, u"s1"_s, time.now()}));
    EXPECT_EQ(http.requests.size(), 3U);

    http.answer = [](const HTTPRequest&) { return reply(200, R"({"eday":1})"); };
    EXPECT_EQ(errorOf(await(client->fetchCurrentPower(tokenSession, u" s1 "_s))),
              "Could not find instantaneous power in SEMS response.");
}

TEST_F(SEMSAPIClientTest, TheDayFallbackAsksEveryPathByJSONThenByQuery) {
    http.answer = [](const HTTPRequest& request) {
        return request.url.path().contains(u"Detail"_s) ? reply(200, R"({"pac":3.5})") : reply(404, {});
    };
    const auto reading = await(client->fetchCurrentPower(tokenSession, u"s&1"_s));
    EXPECT_EQ(reading.value(), (PowerReading{3.5, std::nullopt, u"s&1"_s, time.now()}));
    const QStringList names{u"api/OpenApi/GetPowerStationPowerAndIncomeByDay"_s,
                            u"api/v1/OpenApi/GetPowerStationPowerAndIncomeByDay"_s,
                            u"OpenApi/GetPowerStationPowerAndIncomeByDay"_s,
                            u"v1/OpenApi/GetPowerStationPowerAndIncomeByDay"_s,
                            u"api/OpenApi/GetPowerStationPowerByDay"_s,
                            u"api/v1/OpenApi/GetPowerStationPowerByDay"_s,
                            u"OpenApi/GetPowerStationPowerByDay"_s,
                            u"v1/OpenApi/GetPowerStationPowerByDay"_s};
    QStringList expected{u"GET api/v1/OpenApi/GetPowerStationMonitorDetail/s&1"_s};
    for (const QString& name : names) {
        expected += u"POST "_s + name;
    }
    for (const QString& name : names) {
        expected += u"GET "_s + name +
                    u"?powerstation_id=s%261&powerStationId=s%261&id=s%261&date=2026-06-01&day=2026-06-01"
                    u"&queryDate=2026-06-01&start=2026-06-01&end=2026-06-01&count=1"_s;
    }
    EXPECT_EQ(paths(), expected);
    EXPECT_EQ(http.requests.at(1).body.value(),
              R"({"powerstation_id":"s&1","powerStationId":"s&1","id":"s&1","count":1,"date":"2026-06-01",)"
              R"("day":"2026-06-01","queryDate":"2026-06-01","start":"2026-06-01","end":"2026-06-01"})");
    EXPECT_EQ(http.requests.at(1).header("User-Agent"), "");
}

TEST_F(SEMSAPIClientTest, TheDayFallbackEndsWithTheConnectionAndAfterThirtySeconds) {
    const auto dayAnswer = [this](double secondsEach, Result<HTTPResponse> answer) {
        http.requests.clear();
        http.answer = [this, secondsEach, answer](const HTTPRequest& request) {
            if (request.url.path().contains(u"Detail"_s)) {
                return reply(200, R"({"pac":3.5})");
            }
            time.jumpTo(time.now() + Seconds(secondsEach));
            return answer;
        };
        EXPECT_EQ(await(client->fetchCurrentPower(portalSession, u"s1"_s)).value().kilowatts, 3.5);
        return http.requests.size() - 1;
    };
    EXPECT_EQ(dayAnswer(0, failure(URLError{URLError::Code::timedOut, {}})), 1U);
    EXPECT_EQ(dayAnswer(0, reply(500, {})), 22U);
    EXPECT_EQ(dayAnswer(11, reply(500, {})), 3U);
    EXPECT_EQ(http.requests.back().timeout, std::chrono::seconds(8));
}

TEST_F(SEMSAPIClientTest, TheSeriesIsTheFirstCurveThatADayEndpointHolds) {
    http.answer = [](const HTTPRequest& request) {
        return request.url.path().contains(u"v3"_s) ? reply(200, R"({"data":{"pacs":[{"pac":0},{"pac":1500}]}})")
                                                    : reply(200, R"({"data":[{"d":"2026-06-01","p":4}]})");
    };
    const auto series = await(client->fetchTodayOutputSeries(portalSession, u"s1"_s));
    EXPECT_EQ(series.value(), std::vector<double>({0, 1.5}));
    EXPECT_EQ(http.requests.size(), 3U);
    EXPECT_TRUE(http.requests.at(0).body.value().contains(R"("count":288)"));

    http.answer = [](const HTTPRequest&) { return reply(200, "{}"); };
    EXPECT_EQ(await(client->fetchTodayOutputSeries(tokenSession, u"s1"_s)).value(), std::nullopt);
    http.answer = [](const HTTPRequest&) { return reply(500, {}); };
    EXPECT_EQ(errorOf(await(client->fetchTodayOutputSeries(tokenSession, u"s1"_s))), "SEMS API returned HTTP 500.");
}

TEST_F(SEMSAPIClientTest, ACallOutlivesItsClient) {
    auto call = client->signIn(u"a"_s, u"p"_s);
    client.reset();
    EXPECT_FALSE(await(std::move(call)).has_value());
    EXPECT_EQ(http.requests.size(), 6U);
}

TEST_F(SEMSAPIClientTest, NoSecretReachesALogOrAnErrorEvenWhenTheServerEchoesIt) {
    static QString logged;
    logged.clear();
    QLoggingCategory::setFilterRules(u"Varnel.*.debug=true"_s);
    const auto previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { logged += message + u'\n'; });
    http.answer = [](const HTTPRequest& request) {
        const QByteArray echo = spelled(request);
        return request.url.path().contains(u"v1"_s)
                   ? reply(500, echo)
                   : reply(200, serializedJSON(JSON{{"hasError", true}, {"msg", echo.toStdString()}}));
    };
    const auto home = makeClient(u"http://user:URLPASS@home.test/api/"_s);
    const auto failed = await(home->signIn(u"a@b"_s, u"PASS\"W O/RD"_s));
    portalSession.token = tokenSession.token = u"TOKEN+1"_s;
    portalSession.legacyTokenHeader = uR"({"token":"TOKEN+1","x":"HEADER"})"_s;
    const auto token = await(client->fetchCurrentPower(tokenSession, std::nullopt));
    const auto portal = await(client->fetchCurrentPower(portalSession, u"s1"_s));
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    EXPECT_EQ(logged.count(u"Endpoint attempt failed for "_s), 6 + 8 + 4);
    logged += QString::fromStdString(errorOf(failed) + errorOf(token) + errorOf(portal));
    for (const char* secret : {"URLPASS", "W O", "W+O", "TOKEN", "HEADER"}) {
        EXPECT_FALSE(logged.contains(QString::fromLatin1(secret))) << secret << '\n' << logged.toStdString();
    }
}

} // namespace
} // namespace Varnel
