// The database schema and its migrations.
#include "server/storage/Schema.h"

#include "server/storage/Transaction.h"

namespace agente::server {

namespace {

// Each entry moves the schema from version i to i + 1. Entries are never edited once released;
// a change is a new entry. The DDL is SQLite's; the PostgreSQL backend maps its few types
// (INTEGER, INTEGER PRIMARY KEY, BLOB) to their counterparts there, unless the entry gives its
// own PostgreSQL text (for what the two write differently, such as triggers).
struct Migration {
    const char* sqlite;
    const char* postgres = nullptr;
};

const Migration kMigrations[] = {
    {R"sql(
CREATE TABLE configuracao (
    chave TEXT PRIMARY KEY,
    valor TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE TABLE utilizadores (
    id INTEGER PRIMARY KEY,
    nome TEXT NOT NULL,
    nickname TEXT NOT NULL,
    nickname_chave TEXT NOT NULL UNIQUE,
    email TEXT NOT NULL UNIQUE,
    password_hash TEXT NOT NULL,
    numero_contacto TEXT NOT NULL DEFAULT '',
    data_nascimento TEXT NOT NULL DEFAULT '',
    sexo TEXT NOT NULL DEFAULT '',
    morada TEXT NOT NULL DEFAULT '',
    codigo_postal TEXT NOT NULL DEFAULT '',
    pais TEXT NOT NULL DEFAULT '',
    cidade TEXT NOT NULL DEFAULT '',
    subscrito TEXT NOT NULL DEFAULT 'S',
    numero_tokens INTEGER NOT NULL DEFAULT 0 CHECK (numero_tokens >= 0),
    email_confirmado INTEGER NOT NULL DEFAULT 0,
    criado_em TEXT NOT NULL
);
CREATE TABLE sessoes (
    id_sessao INTEGER PRIMARY KEY,
    id_usuario INTEGER NOT NULL REFERENCES utilizadores(id),
    token_digest TEXT NOT NULL UNIQUE,
    criada_em TEXT NOT NULL,
    expira_em TEXT NOT NULL
);
CREATE INDEX sessoes_usuario ON sessoes(id_usuario);
CREATE TABLE links_email (
    id INTEGER PRIMARY KEY,
    id_usuario INTEGER NOT NULL REFERENCES utilizadores(id),
    tipo TEXT NOT NULL CHECK (tipo IN ('confirmacao', 'recuperacao')),
    token_digest TEXT NOT NULL UNIQUE,
    expira_em TEXT NOT NULL,
    usado_em TEXT
);
CREATE TABLE premios (
    id_premio INTEGER PRIMARY KEY,
    nome_premio TEXT NOT NULL,
    descricao TEXT NOT NULL DEFAULT '',
    numero_inscricoes INTEGER NOT NULL DEFAULT 0,
    valor_centimos INTEGER NOT NULL DEFAULT 0,
    custo_tokens INTEGER NOT NULL DEFAULT 0,
    ativo INTEGER NOT NULL DEFAULT 1,
    imagem1 TEXT NOT NULL DEFAULT '',
    imagem2 TEXT NOT NULL DEFAULT '',
    imagem3 TEXT NOT NULL DEFAULT '',
    imagem4 TEXT NOT NULL DEFAULT '',
    imagem5 TEXT NOT NULL DEFAULT '',
    imagem6 TEXT NOT NULL DEFAULT '',
    data_inicio TEXT NOT NULL,
    data_termino TEXT NOT NULL,
    data_termino_original TEXT NOT NULL,
    liquidado INTEGER NOT NULL DEFAULT 0,
    cancelada_sem_inscritos INTEGER NOT NULL DEFAULT 0,
    dia_treino TEXT UNIQUE,
    chave_seed TEXT UNIQUE,
    criado_em TEXT NOT NULL
);
CREATE INDEX premios_liquidar ON premios(liquidado, data_inicio);
CREATE INDEX premios_termino ON premios(data_termino);
CREATE TABLE inscricoes (
    id INTEGER PRIMARY KEY,
    id_usuario INTEGER NOT NULL REFERENCES utilizadores(id),
    id_premio INTEGER NOT NULL REFERENCES premios(id_premio),
    custo_pago INTEGER NOT NULL,
    tokens_devolvidos INTEGER NOT NULL DEFAULT 0,
    data_inscricao TEXT NOT NULL,
    data_devolucao TEXT,
    UNIQUE (id_usuario, id_premio)
);
CREATE INDEX inscricoes_premio ON inscricoes(id_premio);
CREATE TABLE sessoes_missao (
    id_sessao INTEGER PRIMARY KEY,
    id_usuario INTEGER NOT NULL REFERENCES utilizadores(id),
    id_premio INTEGER NOT NULL REFERENCES premios(id_premio),
    token_digest TEXT NOT NULL UNIQUE,
    estado TEXT NOT NULL CHECK (estado IN ('aberta', 'terminada', 'cancelada')),
    motivo TEXT NOT NULL DEFAULT '',
    origem_inicio TEXT NOT NULL DEFAULT '',
    tentativa_numero INTEGER NOT NULL,
    data_inicio TEXT NOT NULL,
    data_fim TEXT
);
CREATE INDEX sessoes_missao_jogador ON sessoes_missao(id_usuario, id_premio);
CREATE TABLE resultados (
    id_resultado INTEGER PRIMARY KEY,
    id_sessao INTEGER NOT NULL UNIQUE REFERENCES sessoes_missao(id_sessao),
    id_usuario INTEGER NOT NULL REFERENCES utilizadores(id),
    id_premio INTEGER NOT NULL REFERENCES premios(id_premio),
    numero_respostas_certas INTEGER NOT NULL,
    respostas_certas_cliente INTEGER NOT NULL,
    numero_pontos_total INTEGER NOT NULL,
    tempo_total_cs INTEGER NOT NULL,
    conta_ranking INTEGER NOT NULL,
    data_resultado TEXT NOT NULL,
    data_reivindicacao TEXT
);
CREATE INDEX resultados_premio ON resultados(id_premio, conta_ranking);
CREATE INDEX resultados_jogador ON resultados(id_usuario);
CREATE TABLE respostas (
    id_resultado INTEGER NOT NULL REFERENCES resultados(id_resultado),
    indice INTEGER NOT NULL,
    id_pergunta INTEGER NOT NULL,
    resposta_dada TEXT NOT NULL,
    PRIMARY KEY (id_resultado, indice)
);
CREATE TABLE perguntas (
    id_pergunta INTEGER PRIMARY KEY,
    localizacao TEXT NOT NULL,
    pergunta TEXT NOT NULL UNIQUE,
    hipotese1 TEXT NOT NULL,
    hipotese2 TEXT NOT NULL,
    hipotese3 TEXT NOT NULL,
    resposta_certa INTEGER NOT NULL CHECK (resposta_certa IN (1, 2, 3)),
    ativo INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE encomendas (
    id INTEGER PRIMARY KEY,
    paypal_order_id TEXT NOT NULL UNIQUE,
    id_usuario INTEGER NOT NULL REFERENCES utilizadores(id),
    numero_tokens INTEGER NOT NULL,
    preco_centimos INTEGER NOT NULL,
    valor_centimos INTEGER NOT NULL,
    moeda TEXT NOT NULL,
    estado TEXT NOT NULL CHECK (estado IN ('criada', 'capturada')),
    paypal_capture_id TEXT,
    criada_em TEXT NOT NULL,
    capturada_em TEXT
);
CREATE TABLE pagamentos_simulados (
    order_id TEXT PRIMARY KEY,
    valor_centimos INTEGER NOT NULL,
    moeda TEXT NOT NULL,
    descricao TEXT NOT NULL,
    estado TEXT NOT NULL CHECK (estado IN ('criado', 'aprovado', 'capturado')),
    capture_id TEXT,
    criado_em TEXT NOT NULL,
    aprovado_em TEXT
);
CREATE TABLE movimentos_tokens (
    id INTEGER PRIMARY KEY,
    id_usuario INTEGER NOT NULL REFERENCES utilizadores(id),
    delta INTEGER NOT NULL,
    saldo INTEGER NOT NULL,
    motivo TEXT NOT NULL,
    referencia TEXT NOT NULL DEFAULT '',
    data TEXT NOT NULL
);
CREATE INDEX movimentos_jogador ON movimentos_tokens(id_usuario);
CREATE TABLE imagens (
    nome TEXT PRIMARY KEY,
    tipo TEXT NOT NULL,
    dados BLOB NOT NULL
);
)sql"},
    // Every change of a prize, or of the catalogue setting, bumps the catalogue version, so the
    // catalogue built from them can be kept until one of them changes. (Prizes change rarely:
    // at creation, at settlement, by the seed; sign-ups and results do not touch this row.)
    {R"sql(
CREATE TABLE versao_catalogo (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    versao INTEGER NOT NULL
);
INSERT INTO versao_catalogo (id, versao) VALUES (1, 0);
CREATE TRIGGER catalogo_premio_novo AFTER INSERT ON premios
BEGIN UPDATE versao_catalogo SET versao = versao + 1; END;
CREATE TRIGGER catalogo_premio_mudado AFTER UPDATE ON premios
BEGIN UPDATE versao_catalogo SET versao = versao + 1; END;
CREATE TRIGGER catalogo_premio_apagado AFTER DELETE ON premios
BEGIN UPDATE versao_catalogo SET versao = versao + 1; END;
CREATE TRIGGER catalogo_config_nova AFTER INSERT ON configuracao
WHEN NEW.chave = 'catalogo_dias_terminadas'
BEGIN UPDATE versao_catalogo SET versao = versao + 1; END;
CREATE TRIGGER catalogo_config_mudada AFTER UPDATE ON configuracao
WHEN NEW.chave = 'catalogo_dias_terminadas'
BEGIN UPDATE versao_catalogo SET versao = versao + 1; END;
)sql",
     R"sql(
CREATE TABLE versao_catalogo (
    id BIGINT PRIMARY KEY CHECK (id = 1),
    versao BIGINT NOT NULL
);
INSERT INTO versao_catalogo (id, versao) VALUES (1, 0);
CREATE FUNCTION marca_catalogo() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    UPDATE versao_catalogo SET versao = versao + 1;
    RETURN NULL;
END
$$;
CREATE TRIGGER catalogo_premios AFTER INSERT OR UPDATE OR DELETE ON premios
FOR EACH STATEMENT EXECUTE FUNCTION marca_catalogo();
CREATE TRIGGER catalogo_configuracao AFTER INSERT OR UPDATE ON configuracao
FOR EACH ROW WHEN (NEW.chave = 'catalogo_dias_terminadas') EXECUTE FUNCTION marca_catalogo();
)sql"},
    // The attempts the credential routes count (logins and password changes that failed,
    // registrations and recoveries asked), under a digest of "conta:EMAIL" or "endereco:IP", at
    // a time in seconds since the epoch: shared by every server process on the database.
    {R"sql(
CREATE TABLE tentativas_limite (
    id INTEGER PRIMARY KEY,
    rota TEXT NOT NULL,
    chave TEXT NOT NULL,
    momento INTEGER NOT NULL
);
CREATE INDEX tentativas_limite_chave ON tentativas_limite(rota, chave, momento);
CREATE INDEX tentativas_limite_momento ON tentativas_limite(momento);
)sql"},
    // Each player's best counting result of each prize, kept by the database as results are
    // recorded, so a ranking is an ordered walk of one index (no sort, no window over every
    // attempt) and the winners are its first entries. A tie keeps the earlier result. The line
    // carries what a ranking shows (the nickname too, kept by a trigger of its own), so a whole
    // ranking is read from the table alone; a nickname change also bumps its own version, since
    // kept rankings carry nicknames.
    {R"sql(
CREATE TABLE versao_nicknames (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    versao INTEGER NOT NULL
);
INSERT INTO versao_nicknames (id, versao) VALUES (1, 0);
CREATE TRIGGER nickname_mudado AFTER UPDATE OF nickname ON utilizadores
WHEN OLD.nickname IS NOT NEW.nickname
BEGIN
UPDATE versao_nicknames SET versao = versao + 1;
UPDATE melhores_resultados SET nickname = NEW.nickname WHERE id_usuario = NEW.id;
END;
CREATE TABLE melhores_resultados (
    id_premio INTEGER NOT NULL REFERENCES premios(id_premio),
    id_usuario INTEGER NOT NULL REFERENCES utilizadores(id),
    id_resultado INTEGER NOT NULL REFERENCES resultados(id_resultado),
    numero_respostas_certas INTEGER NOT NULL,
    numero_pontos_total INTEGER NOT NULL,
    tempo_total_cs INTEGER NOT NULL,
    data_resultado TEXT NOT NULL,
    nickname TEXT NOT NULL,
    PRIMARY KEY (id_premio, id_usuario)
);
CREATE INDEX melhores_ordem ON melhores_resultados(id_premio, numero_respostas_certas DESC,
    numero_pontos_total DESC, tempo_total_cs, id_resultado);
CREATE INDEX melhores_recentes ON melhores_resultados(id_premio, id_resultado);
CREATE INDEX melhores_jogador ON melhores_resultados(id_usuario);
CREATE INDEX resultados_reivindicados ON resultados(id_premio) WHERE data_reivindicacao IS NOT NULL;
CREATE TRIGGER melhor_resultado AFTER INSERT ON resultados WHEN NEW.conta_ranking = 1
BEGIN
INSERT INTO melhores_resultados (id_premio, id_usuario, id_resultado, numero_respostas_certas,
    numero_pontos_total, tempo_total_cs, data_resultado, nickname)
VALUES (NEW.id_premio, NEW.id_usuario, NEW.id_resultado, NEW.numero_respostas_certas,
    NEW.numero_pontos_total, NEW.tempo_total_cs, NEW.data_resultado,
    (SELECT nickname FROM utilizadores WHERE id = NEW.id_usuario))
ON CONFLICT (id_premio, id_usuario) DO UPDATE SET id_resultado = excluded.id_resultado,
    numero_respostas_certas = excluded.numero_respostas_certas,
    numero_pontos_total = excluded.numero_pontos_total, tempo_total_cs = excluded.tempo_total_cs,
    data_resultado = excluded.data_resultado
WHERE excluded.numero_respostas_certas > melhores_resultados.numero_respostas_certas
   OR (excluded.numero_respostas_certas = melhores_resultados.numero_respostas_certas
       AND (excluded.numero_pontos_total > melhores_resultados.numero_pontos_total
            OR (excluded.numero_pontos_total = melhores_resultados.numero_pontos_total
                AND excluded.tempo_total_cs < melhores_resultados.tempo_total_cs)));
END;
INSERT INTO melhores_resultados (id_premio, id_usuario, id_resultado, numero_respostas_certas,
    numero_pontos_total, tempo_total_cs, data_resultado, nickname)
SELECT r.id_premio, r.id_usuario, r.id_resultado, r.numero_respostas_certas,
    r.numero_pontos_total, r.tempo_total_cs, r.data_resultado, u.nickname FROM (
    SELECT *, ROW_NUMBER() OVER (PARTITION BY id_premio, id_usuario ORDER BY
        numero_respostas_certas DESC, numero_pontos_total DESC, tempo_total_cs ASC,
        id_resultado ASC) AS ordem
    FROM resultados WHERE conta_ranking = 1) r JOIN utilizadores u ON u.id = r.id_usuario
WHERE r.ordem = 1;
)sql",
     R"sql(
CREATE TABLE versao_nicknames (
    id BIGINT PRIMARY KEY CHECK (id = 1),
    versao BIGINT NOT NULL
);
INSERT INTO versao_nicknames (id, versao) VALUES (1, 0);
CREATE FUNCTION marca_nickname() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    UPDATE versao_nicknames SET versao = versao + 1;
    UPDATE melhores_resultados SET nickname = NEW.nickname WHERE id_usuario = NEW.id;
    RETURN NULL;
END
$$;
CREATE TRIGGER nickname_mudado AFTER UPDATE OF nickname ON utilizadores
FOR EACH ROW WHEN (OLD.nickname IS DISTINCT FROM NEW.nickname) EXECUTE FUNCTION marca_nickname();
CREATE TABLE melhores_resultados (
    id_premio BIGINT NOT NULL REFERENCES premios(id_premio),
    id_usuario BIGINT NOT NULL REFERENCES utilizadores(id),
    id_resultado BIGINT NOT NULL REFERENCES resultados(id_resultado),
    numero_respostas_certas BIGINT NOT NULL,
    numero_pontos_total BIGINT NOT NULL,
    tempo_total_cs BIGINT NOT NULL,
    data_resultado TEXT NOT NULL,
    nickname TEXT NOT NULL,
    PRIMARY KEY (id_premio, id_usuario)
);
CREATE INDEX melhores_ordem ON melhores_resultados(id_premio, numero_respostas_certas DESC,
    numero_pontos_total DESC, tempo_total_cs, id_resultado);
CREATE INDEX melhores_recentes ON melhores_resultados(id_premio, id_resultado);
CREATE INDEX melhores_jogador ON melhores_resultados(id_usuario);
CREATE INDEX resultados_reivindicados ON resultados(id_premio) WHERE data_reivindicacao IS NOT NULL;
CREATE FUNCTION marca_melhor_resultado() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO melhores_resultados AS m (id_premio, id_usuario, id_resultado,
        numero_respostas_certas, numero_pontos_total, tempo_total_cs, data_resultado, nickname)
    VALUES (NEW.id_premio, NEW.id_usuario, NEW.id_resultado, NEW.numero_respostas_certas,
        NEW.numero_pontos_total, NEW.tempo_total_cs, NEW.data_resultado,
        (SELECT nickname FROM utilizadores WHERE id = NEW.id_usuario))
    ON CONFLICT (id_premio, id_usuario) DO UPDATE SET id_resultado = EXCLUDED.id_resultado,
        numero_respostas_certas = EXCLUDED.numero_respostas_certas,
        numero_pontos_total = EXCLUDED.numero_pontos_total,
        tempo_total_cs = EXCLUDED.tempo_total_cs, data_resultado = EXCLUDED.data_resultado
    WHERE (EXCLUDED.numero_respostas_certas, EXCLUDED.numero_pontos_total,
           -EXCLUDED.tempo_total_cs) > (m.numero_respostas_certas, m.numero_pontos_total,
           -m.tempo_total_cs);
    RETURN NULL;
END
$$;
CREATE TRIGGER melhor_resultado AFTER INSERT ON resultados
FOR EACH ROW WHEN (NEW.conta_ranking = 1) EXECUTE FUNCTION marca_melhor_resultado();
INSERT INTO melhores_resultados (id_premio, id_usuario, id_resultado, numero_respostas_certas,
    numero_pontos_total, tempo_total_cs, data_resultado, nickname)
SELECT r.id_premio, r.id_usuario, r.id_resultado, r.numero_respostas_certas,
    r.numero_pontos_total, r.tempo_total_cs, r.data_resultado, u.nickname FROM (
    SELECT *, ROW_NUMBER() OVER (PARTITION BY id_premio, id_usuario ORDER BY
        numero_respostas_certas DESC, numero_pontos_total DESC, tempo_total_cs ASC,
        id_resultado ASC) AS ordem
    FROM resultados WHERE conta_ranking = 1) r JOIN utilizadores u ON u.id = r.id_usuario
WHERE r.ordem = 1;
)sql"},
    // Fair play: a session's GO and its eight UFOs as the server drew them (positions in
    // micro-degrees), with when each question was served and answered on the server's clock
    // (milliseconds since the epoch) and the earliest the ship could have reached it.
    {R"sql(
CREATE TABLE jogo_justo (
    id_sessao INTEGER PRIMARY KEY REFERENCES sessoes_missao(id_sessao),
    pedido_go_ms INTEGER NOT NULL,
    go_ms INTEGER NOT NULL
);
CREATE TABLE jogo_justo_ovnis (
    id_sessao INTEGER NOT NULL REFERENCES jogo_justo(id_sessao),
    indice INTEGER NOT NULL,
    latitude_micro INTEGER NOT NULL,
    longitude_micro INTEGER NOT NULL,
    regiao TEXT NOT NULL,
    id_pergunta INTEGER NOT NULL,
    mais_cedo_ms INTEGER,
    servida_ms INTEGER,
    resposta TEXT NOT NULL DEFAULT '',
    respondida_ms INTEGER,
    certa INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (id_sessao, indice)
);
)sql"},
    // The request id a client sends with a start (announced as `id_pedido`): a start sent again
    // with the same id is the same start, however late, and gets the session it opened.
    {R"sql(
ALTER TABLE sessoes_missao ADD COLUMN id_pedido TEXT NOT NULL DEFAULT '';
)sql"},
    // The ranking's index carries each line's player and nickname, so a page's names are read
    // from the few neighbouring index pages that hold its lines (no lookup per line), and the
    // kept lines are read from the index alone.
    {R"sql(
DROP INDEX melhores_ordem;
CREATE INDEX melhores_ordem ON melhores_resultados(id_premio, numero_respostas_certas DESC,
    numero_pontos_total DESC, tempo_total_cs, id_resultado, id_usuario, nickname);
)sql",
     R"sql(
DROP INDEX melhores_ordem;
CREATE INDEX melhores_ordem ON melhores_resultados(id_premio, numero_respostas_certas DESC,
    numero_pontos_total DESC, tempo_total_cs, id_resultado) INCLUDE (id_usuario, nickname);
)sql"},
    // A player's report of a question shown in a result's detail (announced as
    // `reportar_pergunta`): one per player, result and question, with a reason from the list.
    {R"sql(
CREATE TABLE reportes_perguntas (
    id_reporte INTEGER PRIMARY KEY,
    id_usuario INTEGER NOT NULL REFERENCES utilizadores(id),
    id_resultado INTEGER NOT NULL REFERENCES resultados(id_resultado),
    id_pergunta INTEGER NOT NULL REFERENCES perguntas(id_pergunta),
    motivo TEXT NOT NULL,
    data_reporte TEXT NOT NULL,
    UNIQUE (id_usuario, id_resultado, id_pergunta)
);
CREATE INDEX reportes_perguntas_pergunta ON reportes_perguntas(id_pergunta);
)sql"},
};

Status ApplyMissing(Connection& db, int target) {
    // Up to date: nothing is written, so a database that takes no writes (a read-only file)
    // is still served.
    if (db.SchemaVersion() == target) return Status::Ok();
    Transaction tx(db);
    int current = db.SchemaVersion();
    if (current < 0) return Status::Fail(db.ErrorText());
    if (current > target)
        return Status::Fail("a base de dados tem o esquema " + std::to_string(current) +
                            ", mais recente do que este servidor (" + std::to_string(target) + ")");
    for (int v = current; v < target; ++v)
        db.ApplyDdl(kMigrations[v].sqlite, kMigrations[v].postgres ? kMigrations[v].postgres : "");
    db.SetSchemaVersion(target);
    if (!tx.Commit()) return Status::Fail(db.ErrorText());
    return Status::Ok();
}

}  // namespace

Status Schema::Migrate(Connection& db, int target) {
    static_assert(sizeof(kMigrations) / sizeof(kMigrations[0]) == kVersion);
    if (target < 0 || target > kVersion)
        return Status::Fail("versão de esquema desconhecida: " + std::to_string(target));
    // One starting process at a time reads the version and applies what is missing, so two
    // processes starting on a new database do not both create the tables.
    if (!db.LockMigrations()) return Status::Fail(db.ErrorText());
    Status applied = ApplyMissing(db, target);
    db.UnlockMigrations();
    return applied;
}

}  // namespace agente::server
