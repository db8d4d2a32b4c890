/*
 * Wires each part to the one link; declaration order builds dependencies first.
 */
#include "Repository.h"

Repository::Repository(const RepositoryContext& context)
    : m_link(context), m_session(m_link), m_lists(m_link, m_session), m_writes(m_link, m_session),
      m_resubmission(m_link, m_session, m_writes), m_upload(m_link, m_session)
{}
