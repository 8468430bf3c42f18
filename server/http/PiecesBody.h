// The body of an answer as it is written: the route's own text, then pieces of text that
// several answers share (a kept ranking), written from where they are without a copy.
#pragma once
#include <boost/asio/buffer.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/optional.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace agente::server {

struct PiecesBody {
    struct value_type {
        std::string own;
        std::vector<std::shared_ptr<const std::string>> shared;
    };

    static std::uint64_t size(const value_type& v) {
        std::uint64_t n = v.own.size();
        for (const auto& p : v.shared) n += p->size();
        return n;
    }

    class writer {
    public:
        using const_buffers_type = boost::asio::const_buffer;

        template <bool isRequest, class Fields>
        writer(const boost::beast::http::header<isRequest, Fields>&, const value_type& body)
            : body_(body) {}

        void init(boost::beast::error_code& ec) { ec = {}; }

        boost::optional<std::pair<const_buffers_type, bool>> get(boost::beast::error_code& ec) {
            ec = {};
            // Piece 0 is the route's own text, then the shared ones; empty pieces are skipped.
            while (next_ <= body_.shared.size()) {
                const std::string& piece = next_ == 0 ? body_.own : *body_.shared[next_ - 1];
                ++next_;
                if (piece.empty()) continue;
                return {{boost::asio::const_buffer(piece.data(), piece.size()), More()}};
            }
            return boost::none;
        }

    private:
        bool More() const {
            for (size_t i = next_; i <= body_.shared.size(); ++i)
                if (!body_.shared[i - 1]->empty()) return true;
            return false;
        }

        const value_type& body_;
        size_t next_ = 0;
    };
};

}  // namespace agente::server
