#pragma once

#include <QByteArray>

#include <nlohmann/json.hpp>
#include <string>

// One answer of the service before it is written to the socket.
struct HttpReply
{
    int status = 200;
    QByteArray contentType = "application/json; charset=utf-8";
    QByteArray body;

    // Every JSON answer starts with the four envelope keys in this order.
    static nlohmann::ordered_json envelope(bool success, const std::string& message = {},
                                           const std::string& value = {}, int code = 0);
    static HttpReply json(const nlohmann::ordered_json& document, int status = 200);
    static HttpReply success(const std::string& message = {}, const std::string& value = {},
                             int code = 0);
    static HttpReply failure(const std::string& message, int status = 200, int code = 0);
    static HttpReply raw(int status, QByteArray contentType, QByteArray body);
};
