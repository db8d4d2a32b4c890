#pragma once

#include <QString>

struct LoginOutcome
{
    enum class Kind {
        Session, // the service opened a session; sessionId holds it
        Refused, // the service refused the credentials
        Failed   // no usable answer or status 401: "Authentication Error"
    };
    Kind kind = Kind::Failed;
    QString sessionId;
    QString error;

    static constexpr const char* authenticationError = "Authentication Error";
};
