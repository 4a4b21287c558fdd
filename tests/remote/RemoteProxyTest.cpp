/*
 * Exercises the typed client proxy and the server-side dispatcher against a local test server. The
 * proxy tests cover five behaviours: refusing a closed connection, preparing each method once,
 * keeping results the caller holds, surfacing server errors without spoiling the connection, and
 * refusing unknown or mismatched object types and signatures. A CountingRelay placed between
 * client and server lets some tests count the request texts seen on the wire. The dispatcher tests
 * call the registry both directly and over TCP, then compare the exact error messages for bad
 * arguments.
 */
#include "CountingRelay.h"
#include "RemoteTestServer.h"

#include "core/records/ObjectFormError.h"
#include "core/records/TSonucBilgisi.h"
#include "core/records/TTusSonuclari.h"
#include "core/remote/ProxyError.h"
#include "core/remote/ServerCall.h"
#include "core/wire/ServerMethodCommand.h"
#include "core/wire/WireError.h"

#include <gtest/gtest.h>

#include <QHostAddress>

using namespace Qt::StringLiterals;

namespace morvex::test {
namespace {

TEST(RemoteProxy, RefusesAConnectionThatIsNotOpen)
{
    // Never opened, so the proxy constructor must throw ProxyError instead of returning a proxy.
    DataSnapConnection closed;
    try {
        TServerMethods1Client proxy(closed);
        FAIL() << "a proxy was made on a closed connection";
    } catch (const ProxyError &e) {
        EXPECT_EQ(e.message(), u"Connection cannot be nil.  Make sure the connection has been opened."_s);
        EXPECT_EQ(e.kind(), u"EInvalidOperation"_s);
    }
}

TEST(RemoteProxy, PreparesEachMethodOncePerProxyUnderItsCommandText)
{
    RemoteTestServer server;
    // The relay listens on its own port and forwards to the server, so connecting through
    // relay.port() lets the test count request texts.
    CountingRelay relay(server.port());
    auto connection = server.connect(relay.port());
    {
        TServerMethods1Client proxy(*connection);
        proxy.EchoString(u"bir"_s);
        proxy.EchoString(u"iki"_s);
        proxy.KayanYaziGetir();
        proxy.KayanYaziGetir();
        // Four calls across two methods: prepare is sent once per method (2), and execute once per
        // call (4).
        EXPECT_EQ(relay.count(R"("method":"prepare")"), 2);
        EXPECT_EQ(relay.count(R"("method":"execute")"), 4);
        // Each command text appears once, so a second call to the same method reuses the prepared
        // command instead of preparing again.
        EXPECT_EQ(relay.count(R"("DataSnap.ServerMethod","TServerMethods1.EchoString")"), 1);
        EXPECT_EQ(relay.count(R"("DataSnap.ServerMethod","TServerMethods1.KayanYaziGetir")"), 1);
        EXPECT_EQ(proxy.preparedCommandCount(), 2);
    }
    // A new proxy prepares afresh; the old one closed its commands when it went (counted after
    // the next reply, since command_close has none of its own).
    TServerMethods1Client second(*connection);
    second.KayanYaziGetir();
    // Three prepares: two from the first proxy plus one for the second proxy's only method.
    EXPECT_EQ(relay.count(R"("method":"prepare")"), 3);
    EXPECT_EQ(relay.count(R"("method":"command_close")"), 2);
}

TEST(RemoteProxy, ResultsStayWithTheCallerWhenTheMethodRunsAgain)
{
    RemoteTestServer server;
    auto connection = server.connect();
    TServerMethods1Client proxy(*connection);
    // first is not const, so if a rerun of the same method overwrote shared state, the comparison
    // below with again would expose it.
    RecordSet first = proxy.SepetVer(1);
    const RecordSet again = proxy.SepetVer(1);
    RecordSet other = proxy.SepetVer(2);
    EXPECT_EQ(tableDifference(again, first), QString());
    // A different argument must give a different table, so the equality above is not trivially
    // true.
    EXPECT_FALSE(tableDifference(other, first).isEmpty());
    auto record = proxy.BuyukGetir(u"ABC"_s);
    auto record2 = proxy.BuyukGetir(u"ABC"_s);
    ASSERT_TRUE(record && record2);
    // Compares the two objects' contents; the two calls return separate owned objects.
    EXPECT_EQ(*record, *record2);
}

// Server error replies surface with the server's exception class, code and message; the
// connection and the proxy stay usable.
TEST(RemoteProxy, ServerErrorsSurfaceWithClassCodeAndMessage)
{
    // An empty exception name makes the test server throw a plain std::runtime_error, which the
    // client must see as class Exception with code 5.
    const struct
    {
        QString name;
        int code;
        QString message;
        QString expectedName;
        int expectedCode;
    } cases[] = {
        { u"EDatabaseError"_s, 42, u"Kayıt bulunamadı: \"STK-1\""_s, u"EDatabaseError"_s, 42 },
        { QString(), 0, u"beklenmeyen durum"_s, u"Exception"_s, 5 },
    };
    for (const auto &c : cases) {
        RoundTripPlan plan;
        // failOn makes RoundTripServerBase::receive throw for this method only, so other methods
        // keep working on the same server.
        plan.failOn = MethodId::SepetHepsiniSil;
        plan.errorName = c.name;
        plan.errorCode = c.code;
        plan.errorMessage = c.message;
        RemoteTestServer server(plan);
        auto connection = server.connect();
        TServerMethods1Client proxy(*connection);
        try {
            proxy.SepetHepsiniSil(std::make_unique<TSonucBilgisi>());
            ADD_FAILURE() << "the call did not fail";
        } catch (const RemoteError &e) {
            EXPECT_EQ(e.name(), c.expectedName);
            EXPECT_EQ(e.code(), c.expectedCode);
            // message() carries the "Remote error: " prefix, while plainMessage() is the server
            // text alone.
            EXPECT_EQ(e.message(), u"Remote error: "_s + c.message);
            EXPECT_EQ(e.plainMessage(), c.message);
        }
        // The same proxy and connection must still serve other methods after the error reply.
        EXPECT_NO_THROW(proxy.EchoString(u"hâlâ çalışıyor"_s));
        EXPECT_THROW(proxy.SepetHepsiniSil(nullptr), RemoteError);
    }
}

TEST(RemoteProxy, UnknownObjectTypeFailsAndNullStaysNull)
{
    // The hook rewrites the reply values before they are sent; values.back() is the return slot.
    // It gives an unknown type name, an empty value, a JSON null and a known but undeclared class.
    RemoteTestServer server({}, {}, [](const MethodSignature &method, std::vector<WireValue> &values) {
        if (method.name == u"TServerMethods1.BuyukGetir"_s)
            values.back() = WireValue::json(R"({"type":"baglantiu.TBilinmeyen","id":1,"fields":{}})");
        if (method.name == u"TServerMethods1.AcilisREklamVer"_s)
            values.back() = WireValue();
        if (method.name == u"TServerMethods1.TusSonuclariVer"_s)
            values.back() = WireValue::json("null");
        if (method.name == u"TServerMethods1.MobilStokNoAra"_s) // a known class, not the declared one
            values.back() = WireValue::json(
                R"({"type":"baglantiu.TTusSonuclari","id":1,"fields":{"FAlindi":1,)"
                R"("FOnaylandi":2,"FParcaliHazirlandi":3,"FSevkEdildi":4,"FHazirlandi":5,"FGoruldu":6}})");
    });
    auto connection = server.connect();
    TServerMethods1Client proxy(*connection);
    try {
        proxy.BuyukGetir(u"X"_s);
        ADD_FAILURE() << "an unknown type was accepted";
    } catch (const ObjectFormError &e) {
        EXPECT_STREQ(e.what(), "Internal: Cannot instantiate type baglantiu.TBilinmeyen");
    }
    // Both an empty WireValue and a JSON null come back as nullptr rather than as an error.
    EXPECT_EQ(proxy.AcilisREklamVer(0), nullptr);
    EXPECT_EQ(proxy.TusSonuclariVer(std::make_unique<TSonucBilgisi>()), nullptr);
    // A class the client knows is still refused when it is not the declared result type.
    EXPECT_THROW(proxy.MobilStokNoAra(1, nullptr), ObjectFormError);
    EXPECT_NO_THROW(proxy.EchoString(u"sonra"_s)); // the connection is still usable
}

// Arguments the dispatcher cannot take give an error reply naming the method and parameter,
// over the wire as well as when the registry is called directly.
TEST(RemoteDispatcher, RejectsArgumentsOfTheWrongKindOrNumber)
{
    RemoteTestServer server;
    const ServerMethodRegistry &registry = server.registry();
    const MethodSignature *sepetVer = registry.find(u"TServerMethods1.SepetVer"_s);
    // Lower-case lookup still finds the method, and the error messages use the registered spelling
    // StokAraOrvex.
    const MethodSignature *stokAra = registry.find(u"tservermethods1.stokaraorvex"_s);
    ASSERT_TRUE(sepetVer && stokAra);
    // A valid object form for parameter 1, so that in "null for a text" only parameter 0 is wrong.
    const auto session = toObjectForm(TSonucBilgisi());
    const struct
    {
        const char *name;
        const MethodSignature *method;
        std::vector<WireValue> values;
        QString message;
    } cases[] = {
        { "too few values", sepetVer, {},
            u"TServerMethods1.SepetVer takes 2 parameters, the call carried 0"_s },
        { "text for an integer", sepetVer, { WireValue::text(u"1"_s), WireValue() },
            u"TServerMethods1.SepetVer, parameter 0 (carino): expected integer, got text"_s },
        { "null for a text", stokAra, { WireValue(), WireValue::json(session), WireValue() },
            u"TServerMethods1.StokAraOrvex, parameter 0 (kod): expected text, got null"_s },
        { "another class", stokAra,
            { WireValue::text(u"a"_s), WireValue::json(toObjectForm(TTusSonuclari())), WireValue() },
            u"TServerMethods1.StokAraOrvex, parameter 1 (bilgi): expected an object of type baglantiu.TSonucBilgisi, got baglantiu.TTusSonuclari"_s },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // invoke writes results into the values, so each case works on its own copy.
        std::vector<WireValue> values = c.values;
        try {
            registry.invoke(*c.method, values);
            ADD_FAILURE() << "accepted";
        } catch (const ServerMethodError &e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }

    // The same over TCP: a raw command that sends null where text is declared.
    auto connection = server.connect();
    // A raw command skips the proxy's checks, so the null reaches the server's dispatcher and
    // returns as an error reply.
    ServerMethodCommand command(*connection, u"TServerMethods1.EchoString"_s);
    command.prepare();
    try {
        // Two values: the Value argument and the return slot.
        command.execute({ WireValue(), WireValue() });
        ADD_FAILURE() << "accepted";
    } catch (const RemoteError &e) {
        EXPECT_EQ(
            e.plainMessage(), u"TServerMethods1.EchoString, parameter 0 (Value): expected text, got null"_s);
    }
}

TEST(RemoteDispatcher, AnnouncesTheCatalogueSignaturesInPrepare)
{
    RemoteTestServer server;
    auto connection = server.connect();
    for (const RemoteMethod &method : methodCatalogue()) {
        ServerMethodCommand command(*connection, method.commandText());
        command.prepare();
        // The parameter list the server announces in the prepare reply must match the client's own
        // methodSignature for every catalogue entry.
        EXPECT_EQ(command.parameters(), methodSignature(method).params) << method.name;
    }
    ServerMethodCommand unknown(*connection, u"TServerMethods1.Yok"_s);
    try {
        unknown.prepare();
        ADD_FAILURE() << "an unknown method was prepared";
    } catch (const RemoteError &e) {
        // An unknown command text fails at prepare, with error code 105.
        EXPECT_EQ(e.code(), 105);
    }
}

// A server whose method takes other parameters than ours must not get our values at the wrong
// positions: the proxy refuses to call it.
TEST(RemoteProxy, RefusesAMethodTheServerDeclaresDifferently)
{
    // Answers every lookup with an EchoString signature carrying an extra Extra parameter. The
    // server therefore announces 3 parameters, while the client expects 2 (Value and the return).
    class OddRegistry : public ServerMethodRegistry
    {
    public:
        OddRegistry()
        {
            m_echo.name = u"TServerMethods1.EchoString"_s;
            m_echo.params.push_back({ u"Value"_s, DataType::WideString, 0, Direction::In });
            m_echo.params.push_back({ u"Extra"_s, DataType::WideString, 0, Direction::In });
            m_echo.params.push_back({ kReturnParameterName, DataType::WideString, 0, Direction::Return });
        }
        const MethodSignature *find(QStringView) const override { return &m_echo; }
        void invoke(const MethodSignature &, std::vector<WireValue> &params) const override
        {
            // Writes a result whatever the arguments are; the proxy must refuse before this is
            // reached.
            params.back() = WireValue::text(u"yanlış"_s);
        }

    private:
        MethodSignature m_echo;
    } registry;
    DataSnapServer server(registry);
    // Port 0 lets the system pick a free port, which serverPort() then reports to the connection.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    DataSnapConnection connection;
    connection.setHostName(u"127.0.0.1"_s);
    connection.setPort(QString::number(server.serverPort()));
    connection.open();
    TServerMethods1Client proxy(connection);
    try {
        proxy.EchoString(u"a"_s);
        ADD_FAILURE() << "called a method with another shape";
    } catch (const ProxyError &e) {
        EXPECT_EQ(
            e.message(), u"TServerMethods1.EchoString has 3 parameters on the server, 2 in this client"_s);
    }
}

} // namespace
} // namespace morvex::test
