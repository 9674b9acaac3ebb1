// The least of an X session manager (XSMP, through libSM) that ends a
// session as a desktop does at logout. It prints the address for
// SESSION_MANAGER on its first line and takes one client. A line on its
// input is the logout: it asks the client to save itself for a shutdown,
// then, once the client has, to die. It exits 0 when the client closes its
// connection after that, 1 when anything else happens first.

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The callbacks below and the loop in main share these four: the callbacks record how far the one
// client has come, and main reads it after each round of messages.
SmsConn client = nullptr;
bool registered = false;
bool toldToDie = false;
bool closed = false;

Status registerClient(SmsConn connection, SmPointer, char *previousId)
{
    // The callback owns the offered ID, null for a client without one. No earlier session is
    // remembered, so each client gets a fresh ID.
    std::free(previousId);
    char *id = SmsGenerateClientID(connection);
    const Status status = id && SmsRegisterClientReply(connection, id);
    std::free(id);
    // Until this is set, main takes a logout line as a failure.
    registered = status;
    return status;
}

// Granted at once: with one client there is no other whose dialog it would have to wait for.
void interactRequest(SmsConn connection, SmPointer, int)
{
    SmsInteract(connection);
}

void interactDone(SmsConn, SmPointer, Bool) { }

// A save the client asks for starts nothing; only a line on the input does.
void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) { }

// Phase 2 is for when the other clients have finished saving, and there are none, so it is granted
// at once.
void saveYourselfPhase2Request(SmsConn connection, SmPointer)
{
    SmsSaveYourselfPhase2(connection);
}

// The success flag is ignored: a client that reports a failed save is told to die all the same.
void saveYourselfDone(SmsConn connection, SmPointer, Bool)
{
    SmsDie(connection);
    toldToDie = true;
}

void closeConnection(SmsConn connection, SmPointer, int count, char **reasons)
{
    // The reasons belong to the callback, which frees them unread.
    SmFreeReasons(count, reasons);
    SmsCleanUp(connection);
    closed = true;
}

// The array and each property in it are handed over to the callback. Nothing is kept, which is why
// getProperties answers with none.
void setProperties(SmsConn, SmPointer, int count, SmProp **properties)
{
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char **names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

// An empty answer is still needed, as the client waits for the reply.
void getProperties(SmsConn connection, SmPointer)
{
    SmsReturnProperties(connection, 0, nullptr);
}

Status newClient(SmsConn connection, SmPointer, unsigned long *mask, SmsCallbacks *callbacks, char **failureReason)
{
    // libSM frees the reason itself, so it must come from malloc, hence the strdup.
    if (client) {
        *failureReason = strdup("this session manager takes one client");
        return 0;
    }
    client = connection;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
        | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
        | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
        | SmsGetPropertiesProcMask;
    // The mask tells libSM which of these are filled in, so a callback added or dropped here needs
    // its bit changed as well.
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    return 1;
}

// Only this machine's clients reach the listening sockets of a test.
Bool anyHost(char *)
{
    return True;
}

// Returns the exit status 1, so that main can report and leave in one statement.
int fail(const char *what)
{
    std::fprintf(stderr, "session manager: %s\n", what);
    return 1;
}

} // namespace

int main()
{
    char error[256] = {};
    // XSMP has to be registered with ICE before any client connects, so this precedes the
    // listening.
    if (!SmsInitialize("zendrilo-test", "1.0", newClient, nullptr, anyHost, sizeof error, error))
        return fail(error);
    int count = 0;
    IceListenObj *listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error))
        return fail(error);
    // ICE authenticates the connection apart from XSMP, so anyHost is given here as well as to
    // SmsInitialize.
    for (int i = 0; i < count; ++i)
        IceSetHostBasedAuthProc(listeners[i], anyHost);
    char *address = IceComposeNetworkIdList(count, listeners);
    std::printf("%s\n", address);
    // Into a pipe the output is buffered; unflushed, the address would not reach a reader while
    // the loop waits.
    std::fflush(stdout);
    std::free(address);

    std::vector<IceConn> connections;
    bool loggedOut = false;
    bool inputOpen = true;
    while (!closed) {
        std::vector<pollfd> watched;
        for (int i = 0; i < count; ++i)
            watched.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        for (IceConn connection : connections)
            watched.push_back({IceConnectionNumber(connection), POLLIN, 0});
        // Input at its end is ready for ever, so watching it further would make poll return at
        // once each time.
        if (inputOpen && !loggedOut)
            watched.push_back({STDIN_FILENO, POLLIN, 0});
        if (poll(watched.data(), watched.size(), -1) < 0)
            return fail("poll failed");

        size_t at = 0;
        for (int i = 0; i < count; ++i, ++at) {
            if (!(watched[at].revents & POLLIN))
                continue;
            IceAcceptStatus status;
            IceConn connection = IceAcceptConnection(listeners[i], &status);
            if (!connection)
                continue;
            // The handshake takes several messages; the connection is kept only once it ends in
            // acceptance.
            while (IceConnectionStatus(connection) == IceConnectPending)
                IceProcessMessages(connection, nullptr, nullptr);
            if (IceConnectionStatus(connection) == IceConnectAccepted)
                connections.push_back(connection);
            else
                IceCloseConnection(connection);
        }
        for (size_t i = 0; i < connections.size() && !closed; ++i, ++at) {
            if (watched[at].revents & (POLLIN | POLLHUP)
                && IceProcessMessages(connections[i], nullptr, nullptr) == IceProcessMessagesIOError) {
                // A client may drop the connection instead of sending its farewell. After SmsDie
                // that counts as closing, before it as a failure.
                if (!toldToDie)
                    return fail("the client went before it was told to die");
                closed = true;
            }
        }
        if (at < watched.size() && (watched[at].revents & (POLLIN | POLLHUP))) {
            char line[64];
            // The end of the input is not a logout: the loop goes on serving the client.
            if (!std::fgets(line, sizeof line, stdin)) {
                inputOpen = false;
            } else {
                if (!registered)
                    return fail("logout asked for before a client registered");
                // Saves both global and local state for a shutdown, with any interaction allowed
                // and no haste. The client's answer arrives in saveYourselfDone, which sends the
                // SmsDie.
                SmsSaveYourself(client, SmSaveBoth, True, SmInteractStyleAny, False);
                loggedOut = true;
            }
        }
    }
    return toldToDie ? 0 : fail("the client closed its connection before it was told to die");
}
